// Map events at run time: TLcfgEventItem (a character driven by its active page: look,
// movement, trigger, parallel list) and TLcfgEvent, the list of the current map's events.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "player/data/LD_Event.h"
#include "player/events/EventPages.h"
#include "player/events/LGD_Scripter.h"
#include "player/world/LGD_Character.h"
#include "player/world/LGD_Party.h"
#include "player/world/WorldLinks.h"

namespace qav {

class TLcfMap;

// Triggers of a page besides the party's three (decision key, touched, collision);
// 5: the event has no active page.
inline constexpr int32_t kTriggerAutorun = 3, kTriggerParallel = 4, kTriggerNone = 5;
// Movement types of a page.
inline constexpr int kMoveFixed = 0, kMoveRandom = 1, kMoveUpDown = 2, kMoveLeftRight = 3;
inline constexpr int kMoveToward = 4, kMoveAway = 5, kMoveCustom = 6;
inline constexpr const char* kInvalidEventMessage = "指定的事件為無效。";

class TLcfgEventItem : public TLcfgCharacter {
public:
  explicit TLcfgEventItem(int32_t id = 0);
  // The event's own codes (101 and up); the character's table gives the rest.
  static const TFieldTable& Fields();
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override;
  int32_t LastCode() const override;
  void Clear() override;
  // A saved event binds to the map file again and keeps the page it had, with its
  // interpreter, started flag, route position and sprite as saved.
  void LoadFromStream(TReadStream& s) override;

  // On creation: character defaults, then bound to the event with the same id in `file`,
  // at its place, not started, and its page chosen.
  void Reset(const TLcfMap& file);
  // Binds to the map event with the same id (none when `file` lacks it).
  void Bind(const TLcfMap* file);
  // The highest page whose conditions hold becomes active.
  void ChoosePage();
  void ChoosePage(const TPageFacts& facts);
  const TLcfEventPageItem* Page() const { return page_; }
  const TLcfEventItem* Source() const { return event_; }
  int32_t PageId() const { return page_ ? page_->ID : 0; }
  // The event left the map: no page, no record, its interpreter stopped. It stays
  // alive until its owner frees it.
  void Retire();

  bool HasPage() const override { return page_ != nullptr; }
  int32_t Trigger() const override { return page_ ? page_->trigger : kTriggerNone; }
  void Start(bool byKey) override;
  bool IsMapEvent() const override { return true; }
  // Touch tests: the party stands on the event's cell, or on the cell the event tried
  // to enter (x, y).
  void CheckTouchHere();
  void CheckTouchAhead(int32_t x, int32_t y);

  void DecideMove() override;
  void Move(int direction) override;
  void UpdateFacing() override;
  void Update() override;
  void Draw(TNimbraBoard& board, int shakeX, int shakeY) override;

  // Persistent fields (codes 101 and up).
  bool started = false;
  int32_t routePosition = 0;
  bool startedByKey = false;
  TLcfgRegularScripter scripter;

private:
  // Takes `page` as the active page (a page change: sprite, movement and trigger).
  void TakePage(const TLcfEventPageItem* page);
  // The wait threshold after a move for the page's movement type.
  int32_t MoveWait(bool choosing) const;
  bool MainEventRunning() const;

  const TLcfEventItem* event_ = nullptr;
  const TLcfEventPageItem* page_ = nullptr;
  // The game state the page conditions read (set by the list that made the event).
  const TPageFacts* facts_ = nullptr;
  friend class TLcfgEvent;
};

// The run-time events of the current map in list order; saved with the map state.
class TLcfgEvent : public TCatalogOf<TLcfgEventItem>, public TMapEventList {
public:
  TLcfgEvent() : TCatalogOf(kInvalidEventMessage) {}
  // New events work against this map state and choose their pages by these facts
  // (none: every condition fails). Both belong to the caller and must outlive the list.
  void SetMapState(TLcfgMap* map) { map_ = map; }
  void SetPageFacts(const TPageFacts* facts) { facts_ = facts; }
  const TPageFacts& PageFacts() const;
  std::unique_ptr<TCatalogItem> NewItem(int32_t id) const override;

  // TMapEventList.
  size_t Count() const override { return TCatalog::Count(); }
  TLcfgCharacter* At(size_t index) const override { return ItemAt(index); }
  // The events of the map left behind are kept (retired) until Purge; then one new
  // event per event of `file`, in file order.
  void Rebuild(const TLcfMap& file) override;
  void RefreshPages() override { RefreshAll(); }
  TCatalog* SavedCatalog() override { return this; }

  // By list position and by id; both raise "指定的事件為無效。" when missing.
  TLcfgEventItem& Item(size_t index) const { return ByIndex(index); }
  TLcfgEventItem& ItemById(int32_t id) const { return ById(id); }
  // Every event chooses its page again.
  void RefreshAll();
  // The list empties; its events are retired (kept until Purge).
  void RetireAll();
  // Frees the events retired by a map change (the field calls it when its event pass
  // is over, so that no event in the middle of its update is freed).
  void Purge() { retired_.clear(); }
  size_t RetiredCount() const { return retired_.size(); }

  // Called by Rebuild once the old map's events are retired (the main interpreter lets go
  // of their frames).
  std::function<void()> leftMap;

private:
  TLcfgMap* map_ = nullptr;
  const TPageFacts* facts_ = nullptr;
  std::vector<std::unique_ptr<TCatalogItem>> retired_;
};

}  // namespace qav
