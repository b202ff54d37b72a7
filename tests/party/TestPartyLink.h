// A party link and screen for tests: answers from plain fields and records what the party
// tells it; installed for its lifetime.
#pragma once
#include <string>
#include <vector>

#include "player/party/PartyLink.h"

namespace qav::test {

// One object plays both roles, so a test sets the answers and reads the records in one place.
// Counters and lists only grow; a test that needs a fresh start must reset them itself.
class TestPartyLink : public TPartyLink, public TPartyScreen {
public:
  TestPartyLink() {
    SetPartyLink(this);
    SetPartyScreen(this);
  }
  ~TestPartyLink() override {
    // Each role is given up only if this object still holds it, so a link installed later stays in
    // place.
    if (&PartyLink() == this) SetPartyLink(nullptr);
    if (&PartyScreen() == this) SetPartyScreen(nullptr);
  }
  // Installation goes by address, so a copy would not be the installed object.
  TestPartyLink(const TestPartyLink&) = delete;
  TestPartyLink& operator=(const TestPartyLink&) = delete;

  int SceneIndex() override { return scene; }
  int TeleportTargetCount() override { return teleportTargets; }
  void RecheckPages() override { ++rechecks; }
  void QueueMessage(const std::string& line) override { messages.push_back(line); }
  void PartyChanged() override { ++partyChanges; }
  void Flash(int red, int green, int blue, int strength, int frames) override {
    flashes.push_back({red, green, blue, strength, frames});
  }
  void LoadFace(int, const std::string&, int) override { ++facesLoaded; }

  int scene = kSceneField;
  int teleportTargets = 0;
  int rechecks = 0, partyChanges = 0, facesLoaded = 0;
  std::vector<std::string> messages;
  std::vector<std::vector<int>> flashes;
};

}  // namespace qav::test
