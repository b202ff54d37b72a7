// A small in-memory map for the map-event tests: open ground everywhere, a party that
// only walks forced routes, and a game state (installed) whose map state works on it.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/engine/LGD_System.h"
#include "player/state/SaveData.h"
#include "player/world/LGD_Map.h"
#include "player/world/WorldLinks.h"

namespace qav::test {

class TTestParty : public TLcfgCharacter {
public:
  TTestParty() : TLcfgCharacter(0) {}
  void DecideMove() override { RunForcedRoute(); }
};

class EventTest : public ::testing::Test {
public:
  void SetUp() override {
    WorldLinks() = TWorldLinks{};
    TLcfChipSetItem& chips = DataBase().chipsets.GetOrCreate(1);
    chips.Clear();
    chips.picture = "";
    chips.lowerFlags.fill(0x0F);
    chips.upperFlags.fill(0x0F);
    DataBase().commonEvents.Clear();
    file_ = std::make_unique<TLcfMap>(1);
    file_->chipsetId = 1;
    file_->Resize(10, 8);
    file_->events.Clear();
    std::fill(file_->lower.Tiles().begin(), file_->lower.Tiles().end(), uint16_t{5000});
    TLcfgMap& state = state_.map;
    state.Attach(file_.get(), &state_.panorama);
    state.Clear();
    state.SetChipSet(0);
    SetGameState(&state_);
    party_.map = &state;
    party_.SetPosition(1, 0, 0);
    // The test party stands in for the game state's; this map has no vehicles.
    WorldLinks().party = [this] { return &party_; };
    WorldLinks().vehicle = nullptr;
  }
  void TearDown() override {
    SetGameState(nullptr);
    DataBase().commonEvents.Clear();
    WorldLinks() = TWorldLinks{};
  }

  // A map event at (x, y) with one page (more with Page).
  TLcfEventItem& AddEvent(int32_t x, int32_t y) {
    TLcfEventItem& e = file_->events.Append();
    e.x = x;
    e.y = y;
    return e;
  }
  static TLcfEventPageItem& Page(TLcfEventItem& e, size_t n) {
    while (e.pages.Count() < n) e.pages.Append();
    return e.pages.ByIndex(n - 1);
  }
  // An autorun common event is due or a started map event waits (over this game state).
  bool EventStartPending() const { return qav::EventStartPending(state_.EventWorld()); }
  // The run-time events made from the map file.
  void Enter() { state_.events.Rebuild(*file_); }
  TLcfgEventItem& Event(int32_t id) { return state_.events.ItemById(id); }
  // One frame of the map's characters.
  void Frame() {
    TLcfgEvent& events = state_.events;
    for (size_t i = 0; i < events.Count(); ++i) events.ItemAt(i)->updated = false;
    party_.updated = false;
    for (size_t i = 0; i < events.Count(); ++i) events.ItemAt(i)->Update();
    party_.Update();
  }

  TLcfgSaveData state_;
  TLcfgSystem& system_ = state_.system;
  std::unique_ptr<TLcfMap> file_;
  TTestParty party_;
};

}  // namespace qav::test
