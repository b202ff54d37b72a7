// Map events at run time: saved fields, binding to the map file, page choice, starting,
// the parallel page's interpreter, drawing, and the list of the map's events.
#include "player/events/LGD_Event.h"

#include "player/data/LD_Map.h"
#include "player/core/Random.h"
#include "player/world/LGD_Map.h"

namespace qav {

namespace {
const TPageFacts& NoFacts() {
  static const TPageFacts none;
  return none;
}
}  // namespace

TLcfgEventItem::TLcfgEventItem(int32_t id) : TLcfgCharacter(id) { Clear(); }

const TFieldTable& TLcfgEventItem::Fields() {
  using E = TLcfgEventItem;
  static const TFieldTable table{
      BoolField<&E::started>(101, "started", false),
      IntField<&E::routePosition>(102, "routePosition", 0),
      BoolField<&E::startedByKey>(103, "startedByKey", false),
      ItemField<&E::scripter>(108, "scripter"),
  };
  return table;
}

void TLcfgEventItem::DescribeField(int32_t code, TCatalogVarData& d, bool reading) {
  if (code > 100)
    Fields().Describe(*this, code, d);
  else
    TLcfgCharacter::DescribeField(code, d, reading);
}

int32_t TLcfgEventItem::LastCode() const { return Fields().LastCode(); }

void TLcfgEventItem::Clear() {
  TLcfgCharacter::Clear();
  Fields().ClearFields(*this);
  scripter.stopped = false;
  event_ = nullptr;
  page_ = nullptr;
}

void TLcfgEventItem::LoadFromStream(TReadStream& s) {
  TLcfgCharacter::LoadFromStream(s);
  Bind(map ? map->MapFile() : nullptr);
  // The saved state belongs to the page the conditions choose now (they are the saved
  // switches and variables): that page is adopted as it stands instead of taken afresh,
  // which would throw the saved interpreter, start, route position and sprite away.
  page_ = event_ ? qav::ChoosePage(event_->pages, facts_ ? *facts_ : NoFacts()) : nullptr;
}

void TLcfgEventItem::Reset(const TLcfMap& file) {
  Clear();
  Bind(&file);
  if (event_) SetPosition(file.ID, event_->x, event_->y);
  ChoosePage();
}

void TLcfgEventItem::Bind(const TLcfMap* file) { event_ = file ? file->events.Find(ID) : nullptr; }

void TLcfgEventItem::ChoosePage() { ChoosePage(facts_ ? *facts_ : NoFacts()); }

void TLcfgEventItem::ChoosePage(const TPageFacts& facts) {
  const TLcfEventPageItem* chosen = event_ ? qav::ChoosePage(event_->pages, facts) : nullptr;
  if (!chosen) {
    // A page-less event blocks nothing, is not drawn and nothing starts it.
    started = halted = false;
    page_ = nullptr;
    through = true;
    return;
  }
  if (chosen != page_) TakePage(chosen);
}

void TLcfgEventItem::TakePage(const TLcfEventPageItem* page) {
  const TLcfEventPageItem* previous = page_;
  page_ = page;
  started = halted = false;
  SetSprite(page->charsetName, page->charsetIndex);
  const uint8_t direction = static_cast<uint8_t>(page->direction % 4);
  if (!Moving() && (!previous || previous->direction != page->direction || previous->pattern != page->pattern)) {
    moveDirection = facing = direction;
    if (page->animationType == 4 || page->animationType == 5) pattern = page->pattern;
  }
  transparency = page->transparent ? 3 : 0;
  frequency = page->moveFrequency;
  layer = page->layer;
  forbidOverlap = page->forbidOverlap != 0;
  animationType = page->animationType;
  speed = page->moveSpeed;
  facingLocked = animationType == 2 || animationType == 3 || animationType == 4;
  if (facingLocked) facing = direction;
  waitThreshold = MoveWait(true);
  if (!previous || !previous->moveRoute.SameCommands(page->moveRoute)) routePosition = 0;
  through = routeThrough;
  scripter.Reset();
}

int32_t TLcfgEventItem::MoveWait(bool choosing) const {
  const int32_t t = FrequencyWait(frequency);
  const int type = page_ ? page_->moveType : kMoveFixed;
  if (type == kMoveRandom) return (Random(4) + 3) * t / 5;
  if (type == kMoveCustom && choosing) return t / 2;
  return t;
}

void TLcfgEventItem::Retire() {
  page_ = nullptr;
  event_ = nullptr;
  active = false;
  scripter.stopped = true;
}

void TLcfgEventItem::Start(bool byKey) {
  if (!active || started || !page_) return;
  if (page_->commands.Count() <= 1) return;  // only its end line
  started = halted = true;
  startedByKey = byKey;
  if (page_->trigger <= kTriggerCollision && !facingLocked && page_->animationType != 5) {
    const uint8_t direction = moveDirection;
    FaceParty();
    facing = static_cast<uint8_t>(moveDirection % 4);
    moveDirection = direction;
  }
}

bool TLcfgEventItem::MainEventRunning() const {
  const TWorldLinks& links = WorldLinks();
  return links.eventRunning && links.eventRunning();
}

void TLcfgEventItem::CheckTouchHere() {
  if (!page_ || MainEventRunning()) return;
  const TLcfgCharacter* party = WorldLinks().party ? WorldLinks().party() : nullptr;
  if (!party || party->x != x || party->y != y) return;
  if (layer == kLayerSame || page_->trigger != kTriggerCollision || party->forcedActive) return;
  stopCounter = 0;
  Start(false);
}

void TLcfgEventItem::CheckTouchAhead(int32_t tx, int32_t ty) {
  if (!page_ || MainEventRunning()) return;
  const TLcfgCharacter* party = WorldLinks().party ? WorldLinks().party() : nullptr;
  if (!party || party->x != tx || party->y != ty) return;
  if (layer != kLayerSame || page_->trigger != kTriggerCollision) return;
  stopCounter = 0;
  Start(false);
}

void TLcfgEventItem::UpdateFacing() {
  if (page_ && page_->animationType == 5) return;  // a spinning page turns by itself
  TLcfgCharacter::UpdateFacing();
}

void TLcfgEventItem::Update() {
  if (!active || updated) return;
  if (page_ && page_->trigger == kTriggerParallel && !scripter.stopped) {
    if (!scripter.IsRunning()) scripter.StartList(ID, page_->commands);
    scripter.RunParallel();
  }
  // The list may have changed the map: a retired event does no more.
  if (scripter.stopped) return;
  TLcfgCharacter::Update();
}

void TLcfgEventItem::Draw(TNimbraBoard& board, int shakeX, int shakeY) {
  if (page_) TLcfgCharacter::Draw(board, shakeX, shakeY);
}

std::unique_ptr<TCatalogItem> TLcfgEvent::NewItem(int32_t id) const {
  auto item = std::make_unique<TLcfgEventItem>(id);
  item->map = map_;
  item->facts_ = facts_;
  return item;
}

const TPageFacts& TLcfgEvent::PageFacts() const { return facts_ ? *facts_ : NoFacts(); }

void TLcfgEvent::RetireAll() {
  // Events of the map left behind may be in the middle of their update: they stay
  // alive, page-less and stopped, until Purge.
  while (TCatalog::Count() != 0) {
    std::unique_ptr<TCatalogItem> item = Release(TCatalog::Count() - 1);
    static_cast<TLcfgEventItem&>(*item).Retire();
    retired_.push_back(std::move(item));
  }
  if (leftMap) leftMap();
}

void TLcfgEvent::Rebuild(const TLcfMap& file) {
  RetireAll();
  for (size_t i = 0; i < file.events.Count(); ++i) GetOrCreate(file.events.ItemAt(i)->ID).Reset(file);
}

void TLcfgEvent::RefreshAll() {
  const TPageFacts& facts = PageFacts();
  for (size_t i = 0; i < TCatalog::Count(); ++i) ItemAt(i)->ChoosePage(facts);
}

}  // namespace qav
