// The map world's links for tests: each answer a test may set as a function; an answer
// left unset goes to the link that was installed before (or the default).
#pragma once
#include <functional>

#include "player/world/LGD_Map.h"
#include "player/world/WorldLinks.h"

namespace qav::test {

// Routes each virtual call on the map's three links to a function the test has set, and otherwise
// falls back to another implementation or a neutral result. The functions are looked up at call
// time, so a test may set or replace them after Install. The link objects live inside this struct
// and point back to it, so it must stay at one address while installed.
struct TestLinks {
  std::function<TLcfgCharacter*()> party;
  std::function<TLcfgCharacter*(int)> vehicle;
  std::function<TPartyPlace()> partyPlace;
  std::function<void(int32_t, int32_t, int32_t)> moveParty;
  std::function<void()> leaveVehicle;
  std::function<void()> refreshPartySprite;
  std::function<void(int32_t, int32_t)> setCameraAnchor;
  std::function<bool()> eventRunning;
  std::function<bool()> eventStartPending;
  std::function<void()> refreshPages;
  std::function<bool()> messageShowing;
  std::function<void()> startBattle;

  struct PartyLink : TMapParty {
    TestLinks* t = nullptr;
    TMapParty* before = nullptr;
    // The choice depends on whether a function is set, not on what it returns: a set function that
    // returns null ends the lookup with null.
    TLcfgCharacter* Party() override { return t->party ? t->party() : before ? before->Party() : nullptr; }
    TLcfgCharacter* Vehicle(int v) override {
      return t->vehicle ? t->vehicle(v) : before ? before->Vehicle(v) : nullptr;
    }
    TPartyPlace Place() override { return t->partyPlace ? t->partyPlace() : TMapParty::Place(); }
    void MoveParty(int32_t m, int32_t x, int32_t y) override {
      // A set function replaces the earlier link's action; the two never both run.
      if (t->moveParty) t->moveParty(m, x, y);
      else if (before) before->MoveParty(m, x, y);
    }
    void LeaveVehicle() override {
      if (t->leaveVehicle) t->leaveVehicle();
      else if (before) before->LeaveVehicle();
    }
    void RefreshSprite() override {
      if (t->refreshPartySprite) t->refreshPartySprite();
      else if (before) before->RefreshSprite();
    }
    void SetCameraAnchor(int32_t x, int32_t y) override {
      if (t->setCameraAnchor) t->setCameraAnchor(x, y);
      else if (before) before->SetCameraAnchor(x, y);
    }
  };
  struct EventsLink : TMapEvents {
    TestLinks* t = nullptr;
    TMapEvents* before = nullptr;
    // && binds tighter than ?:, so with no function and no earlier link this gives false without a
    // call.
    bool EventRunning() override { return t->eventRunning ? t->eventRunning() : before && before->EventRunning(); }
    bool EventStartPending() override {
      return t->eventStartPending ? t->eventStartPending() : before && before->EventStartPending();
    }
    void RefreshPages() override {
      if (t->refreshPages) t->refreshPages();
      else if (before) before->RefreshPages();
    }
  };
  struct FieldLink : TMapField {
    TestLinks* t = nullptr;
    TMapField* before = nullptr;
    bool MessageShowing() override {
      return t->messageShowing ? t->messageShowing() : before && before->MessageShowing();
    }
    void StartBattle() override {
      if (t->startBattle) t->startBattle();
      else if (before) before->StartBattle();
    }
  };

  // Installs the three links on `map` over those it has.
  void Install(TLcfgMap& map) {
    party_.t = events_.t = field_.t = this;
    // Saved before the map's pointers are overwritten. Installing twice in a row on one map would
    // make party_ its own predecessor, and an unset answer would then call itself endlessly.
    party_.before = map.partyLink;
    events_.before = map.eventsLink;
    field_.before = map.fieldLink;
    map.partyLink = &party_;
    map.eventsLink = &events_;
    map.fieldLink = &field_;
  }
  // Puts the links installed before back and forgets every answer.
  void Uninstall(TLcfgMap& map) {
    // Restores a link only while the map still points to this one, so a link installed later
    // stays. Nested installs must be undone in reverse order.
    if (map.partyLink == &party_) map.partyLink = party_.before;
    if (map.eventsLink == &events_) map.eventsLink = events_.before;
    if (map.fieldLink == &field_) map.fieldLink = field_.before;
    Clear();
  }
  // Drops only the functions, along with whatever they captured; installed links stay in place and
  // use their fallbacks.
  void Clear() {
    party = nullptr;
    vehicle = nullptr;
    partyPlace = nullptr;
    moveParty = nullptr;
    leaveVehicle = nullptr;
    refreshPartySprite = nullptr;
    setCameraAnchor = nullptr;
    eventRunning = nullptr;
    eventStartPending = nullptr;
    refreshPages = nullptr;
    messageShowing = nullptr;
    startBattle = nullptr;
  }

private:
  PartyLink party_;
  EventsLink events_;
  FieldLink field_;
};

}  // namespace qav::test
