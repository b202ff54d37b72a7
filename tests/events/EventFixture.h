// A small in-memory map for the map-event tests: open ground everywhere, a party that
// only walks forced routes, the game's own event objects connected to the map state, and
// a system state for switches and variables.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/events/EventObjects.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/world/LGD_Map.h"
#include "player/world/WorldLinks.h"
#include "player/world/WorldObjects.h"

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
    TLcfgMap& state = WorldObjects().map;
    state.Attach(file_.get(), &WorldObjects().panorama);
    state.Clear();
    state.SetChipSet(0);
    ConnectEventObjects();
    EventObjects().scripter.Reset();
    EventObjects().events.Clear();
    EventObjects().commonEvents.Clear();
    Runtime().System = &system_;
    party_.map = &state;
    party_.SetPosition(1, 0, 0);
    WorldLinks().party = [this] { return &party_; };
  }
  void TearDown() override {
    EventObjects().scripter.Reset();
    EventObjects().events.Clear();
    EventObjects().events.Purge();
    EventObjects().commonEvents.Clear();
    DataBase().commonEvents.Clear();
    WorldObjects().map.Attach(nullptr, nullptr);
    Runtime().System = nullptr;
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
  // The run-time events made from the map file.
  void Enter() { EventObjects().events.Rebuild(*file_); }
  TLcfgEventItem& Event(int32_t id) { return EventObjects().events.ItemById(id); }
  // One frame of the map's characters.
  void Frame() {
    TLcfgEvent& events = EventObjects().events;
    for (size_t i = 0; i < events.Count(); ++i) events.ItemAt(i)->updated = false;
    party_.updated = false;
    for (size_t i = 0; i < events.Count(); ++i) events.ItemAt(i)->Update();
    party_.Update();
  }

  std::unique_ptr<TLcfMap> file_;
  TLcfgSystem system_;
  TTestParty party_;
};

}  // namespace qav::test
