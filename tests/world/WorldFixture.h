// A small in-memory map for the map-state and character tests: every cell open plain
// ground (tile 5000) under an empty upper tile, a chipset record whose flags the tests
// change, and characters that run their forced route when they stand still.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/world/LGD_Character.h"
#include "player/world/LGD_Map.h"
#include "player/world/LGD_Panorama.h"
#include "player/world/WorldLinks.h"
#include "tests/world/LinkStubs.h"

namespace qav::test {

inline constexpr int32_t kGround = 5000;        // plain tile 0 (chip 18)
inline constexpr int32_t kWall = 5001;          // plain tile 1 (chip 19)
inline constexpr int32_t kEmptyUpper = 10000;   // upper tile 0
inline constexpr int32_t kStarUpper = 10001;    // upper tile 1: drawn above, open
inline constexpr int32_t kBlockUpper = 10002;   // upper tile 2: closed

class TTestCharacter : public TLcfgCharacter {
public:
  using TLcfgCharacter::TLcfgCharacter;
  void DecideMove() override { RunForcedRoute(); }
  bool event = false;
  bool IsMapEvent() const override { return event; }
};

class TTestEvents : public TMapEventList {
public:
  size_t Count() const override { return list.size(); }
  TLcfgCharacter* At(size_t i) const override { return list[i]; }
  void Rebuild(const TLcfMap&) override {}
  std::vector<TLcfgCharacter*> list;
};

class WorldTest : public ::testing::Test {
public:
  void SetUp() override {
    links_.Install(state_);
    TLcfChipSetItem& chips = DataBase().chipsets.GetOrCreate(1);
    chips.Clear();
    chips.picture = "";
    chips.lowerFlags.fill(0x0F);
    chips.lowerFlags[19] = 0;  // wall: closed on every side
    chips.upperFlags.fill(0x0F);
    chips.upperFlags[1] = 0x1F;
    chips.upperFlags[2] = 0;
    MakeMap(10, 8, 0);
  }
  void TearDown() override { links_.Uninstall(state_); }
  // The links of the test map (party, vehicles, events, field) the tests set.
  TestLinks& WorldLinks() { return links_; }

  void MakeMap(int w, int h, uint8_t looping) {
    file_ = std::make_unique<TLcfMap>(1);
    file_->chipsetId = 1;
    file_->looping = looping;
    file_->lower.wrapX = file_->upper.wrapX = (looping & kLoopHorizontal) != 0;
    file_->lower.wrapY = file_->upper.wrapY = (looping & kLoopVertical) != 0;
    file_->Resize(w, h);
    std::fill(file_->lower.Tiles().begin(), file_->lower.Tiles().end(), uint16_t{kGround});
    state_.Attach(file_.get(), &panorama_);
    state_.SetEventList(&events_);
    state_.Clear();
    state_.SetChipSet(0);
  }
  TLcfChipSetItem& Chips() { return DataBase().chipsets.ById(1); }

  // A character on the map at (x, y); map events get ids 1 and up.
  TTestCharacter& Add(int32_t x, int32_t y, bool event = true) {
    chars_.push_back(std::make_unique<TTestCharacter>(event ? static_cast<int32_t>(events_.list.size()) + 1 : 0));
    TTestCharacter& c = *chars_.back();
    c.map = &state_;
    c.event = event;
    c.SetPosition(1, x, y);
    if (event) events_.list.push_back(&c);
    return c;
  }
  // One frame: the updated marks cleared, then every character updated.
  void Frame() {
    for (auto& c : chars_) c->updated = false;
    for (auto& c : chars_) c->Update();
  }
  static TLcfMoveRoute Route(std::initializer_list<int32_t> codes, bool repeat = false, bool skip = false) {
    TLcfMoveRoute r;
    r.commands.clear();
    for (int32_t c : codes) {
      TLcfMoveRouteItem item;
      item.code = c;
      r.commands.push_back(item);
    }
    r.repeat = repeat;
    r.skip = skip;
    return r;
  }

  std::unique_ptr<TLcfMap> file_;
  TLcfgPanorama panorama_;
  TLcfgMap state_;
  TestLinks links_;
  TTestEvents events_;
  std::vector<std::unique_ptr<TTestCharacter>> chars_;
};

}  // namespace qav::test
