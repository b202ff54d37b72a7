// The battle scene's picture: backdrop, battlers back to front (enemies from their
// pictures, actors as their battle figures), popups, windows, the target pointer and
// the timers.
#include <algorithm>
#include <cmath>

#include "player/battle/BattlePopup.h"
#include "player/battle/BattleRules.h"
#include "player/core/Assets.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/LS_Battle.h"
#include "player/state/SaveData.h"
#include "player/ui/UiRuntime.h"

namespace qav {
namespace {

constexpr int kFigure = 48;  // one frame of a battle figure

TLcfgPartyInfo& Party() { return GameState().partyInfo; }

}  // namespace

// The battler set's pose entry the actor's pose shows: a skill shows the skill's pose
// for this actor, a bad state the top state's pose.
int PoseEntry(const TLcfgPlayerItem& actor) {
  const int facing = actor.facing;
  switch (actor.pose) {
    case 1: return facing == 1 ? 2 : 1;
    case 2: return facing == 1 ? 1 : 2;
    case 3: return 1;
    case 4: case 12: return 8;
    case 5: {
      const TLcfSkillItem* skill = DataBase().skills.Find(actor.action.skill);
      const TLcfCBADataItem* data = skill ? ActorBattlerData(skill->battlerData, actor.ID) : nullptr;
      return data ? data->pose : 3;
    }
    case 6: return 11;
    case 7: return 4;
    case 8: return 5;
    case 9: {
      const TLcfStatusItem* state = DataBase().states.Find(actor.TopState());
      return state ? state->pose : 6;
    }
    case 10: return 7;
    case 13: case 16: return 9;
    case 14: return 10;
    default: return 0;
  }
}

namespace {

// The frame within the pose; a set speed of 0 counts as 1.
int PoseFrame(int pose, int counter, int speed) {
  counter = std::max(counter, 0);
  constexpr int kCycle[] = {0, 1, 2, 1}, kHurt[] = {0, 1, 2, 2};
  switch (pose) {
    case 1: case 2: return std::min(counter / std::max(speed, 1), 2);
    case 8: return kHurt[(counter / 20) % 4];
    case 10: return std::min(counter / 20, 2);
    default: return kCycle[(counter / 20) % 4];
  }
}

constexpr int kWeapon = 64;  // one frame of a weapon picture

// Three square frames side by side, each mirrored in its own place.
void MirrorFrames(const TNimbraSheet& frames, TNimbraSheet& mirrored, int size) {
  mirrored.SetSize(3 * size, size);
  mirrored.ClearSheet();
  for (int k = 0; k < 3; ++k) mirrored.CopyFrom(k * size, 0, frames, RectXYWH((2 - k) * size, 0, size, size));
  mirrored.Palette = frames.Palette;
  mirrored.Transparent = true;
  mirrored.Mirror();
  mirrored.RebuildColors();
}

struct TOrder {
  int index;
  int key;
  int kind;  // 0 enemy, 1 actor
};

}  // namespace

void TLcfBattleScene::ClearPanoramas() {
  for (TLcfgPanorama& p : panoramas_) {
    p.Configure("", false, 15, 20, 0, 0, false, true, false, false, false, false, false, false);
    p.LoadFrame("");
  }
}

// The backdrop picture; or, on a terrain whose background is made of frame pictures,
// its first frame picture (and its second when it uses one) as two panoramas of the
// screen's size that scroll as the terrain says.
void TLcfBattleScene::LoadBackdrop() {
  const TBattleStart& start = GameState().battleStart;
  backdrop_.SetSize(320, 240);
  backdrop_.ClearSheet();
  ClearPanoramas();
  const TLcfGroundItem* terrain = start.terrainId > 0 ? DataBase().terrains.Find(start.terrainId) : nullptr;
  framed_ = terrain && terrain->backgroundKind == 1;
  if (framed_) {
    auto frame = [](TLcfgPanorama& p, const std::string& file, bool h, bool v, int speedH, int speedV) {
      p.Configure(file, true, 15, 20, speedV, speedH, false, true, v, h, v, h, v, h);
      p.LoadFrame(file);
    };
    frame(panoramas_[0], terrain->frame1, terrain->frame1ScrollH, terrain->frame1ScrollV, terrain->frame1SpeedH,
          terrain->frame1SpeedV);
    if (terrain->frame2Used)
      frame(panoramas_[1], terrain->frame2, terrain->frame2ScrollH, terrain->frame2ScrollV, terrain->frame2SpeedH,
            terrain->frame2SpeedV);
    return;
  }
  const std::string& name = start.backdrop;
  if (name.empty()) return;
  if (auto path = FindAssetToLoad(name, "Backdrop", kImageExtensions)) backdrop_.LoadFromFile(*path, false);
}

// Every enemy's picture with its hue, and a mirrored copy, before the battle shows.
void TLcfBattleScene::LoadEnemyPictures() {
  for (size_t i = 0; i < troop_->Count(); ++i) {
    const TLcfgMonsterItem& e = troop_->ByIndex(i);
    EnemyPicture(e.pictureFile, e.pictureHue);
  }
}

void TLcfBattleScene::Draw() {
  TNimbraBoard& board = Runtime().Draw->Board;
  board.ClearBoard();
  const int strength = flash_.frames > 0 && flash_.length > 0 ? flash_.strength * flash_.frames / flash_.length : 0;
  for (TNimbraSheet* sheet : {&backdrop_, &panoramas_[0].Sheet(), &panoramas_[1].Sheet()})
    sheet->ColorControl.SetFlash(flash_.red, flash_.green, flash_.blue, strength);
  if (framed_) {
    for (TLcfgPanorama& p : panoramas_) p.DrawArea(board, 0, 0, 320, 240, 0, 0);
  } else if (backdrop_.Width() > 0) {
    board.Draw(0, 0, backdrop_, RectXYWH(0, 0, 320, 240));
  }
  DrawBattlers(board);
  DrawWindows(board);
}

void TLcfBattleScene::DrawBattlers(TNimbraBoard& board) {
  std::vector<TOrder> order;
  for (size_t i = 0; i < troop_->Count(); ++i) {
    const TLcfgMonsterItem& e = troop_->ByIndex(i);
    if (e.IsShown()) order.push_back({static_cast<int>(i), e.DrawKey(), 0});
  }
  for (int i = 0; i < Party().MemberCount(); ++i)
    if (const TLcfgPlayerItem* a = Party().Member(i); a && a->present) order.push_back({i, a->currentY + 24, 1});
  std::stable_sort(order.begin(), order.end(), [](const TOrder& l, const TOrder& r) {
    if (l.key != r.key) return l.key < r.key;
    return l.index > r.index;
  });
  for (const TOrder& o : order) {
    if (o.kind == 0)
      DrawEnemy(board, static_cast<size_t>(o.index));
    else if (TLcfgPlayerItem* a = Party().Member(o.index))
      DrawActor(board, *a, o.index);
  }
  DrawAnimation(board);
  TLcfSystemGraphic& skin = *Ui().Graphic;
  size_t sheet = 0;
  for (const TOrder& o : order) {
    const TLcfgUnitItem* b = o.kind == 0 ? static_cast<const TLcfgUnitItem*>(troop_->ItemAt(static_cast<size_t>(o.index)))
                                         : Party().Member(o.index);
    if (!b || !b->PopupVisible() || sheet >= popupSheets_.size()) continue;
    TNimbraSheet& s = popupSheets_[sheet++];
    RenderPopup(*b, skin, s);
    const int y = o.kind == 0 ? -static_cast<const TLcfgMonsterItem*>(b)->pictureHeight / 2 : -24;
    DrawPopup(board, 0, y, *b, s);
  }
}

// The picture of `file` with `hue` applied, and its mirrored copy; made on first use.
TLcfBattleScene::TEnemyPicture* TLcfBattleScene::EnemyPicture(const std::string& file, int hue) {
  TEnemyPicture* base = nullptr;
  for (TEnemyPicture& p : enemyPictures_)
    if (p.file == file && p.hue == hue) base = &p;
  if (!base) {
    int w = 0, h = 0;
    EnemyPictureSize(file, w, h);
    for (TEnemyPicture& p : enemyPictures_)
      if (p.file == file && p.hue == 0) base = &p;
  }
  if (!base) return nullptr;
  if (base->hue != hue) {
    TEnemyPicture copy;
    copy.file = file;
    copy.hue = hue;
    copy.picture = base->picture;
    copy.picture.Transparent = true;
    copy.picture.RotateHue(hue);
    copy.picture.RebuildColors();
    enemyPictures_.push_back(std::move(copy));
    base = &enemyPictures_.back();
  }
  if (base->mirrored.Width() == 0) {
    base->mirrored = base->picture;
    base->mirrored.Transparent = true;
    base->mirrored.Mirror();
    base->mirrored.RebuildColors();
  }
  return base;
}

// The running battle animation: centred on the screen, or on each target at the top,
// middle or bottom of its picture (actors 24 pixels above or below their middle).
void TLcfBattleScene::DrawAnimation(TNimbraBoard& board) {
  const TLcfAnimationItem* record = animationGraphic_.Animation();
  if (animation_.frames <= 0 || !record) return;
  const int frame = (animation_.length - animation_.frames) / 2;
  if (record->scope == 1 || animation_.targetKind == kOnScreen) {
    animationGraphic_.DrawFrame(board, 160, frame, 80);
    return;
  }
  const int position = std::clamp<int>(record->position, 0, 2) - 1;  // -1 top, 0 middle, 1 bottom
  for (const TLcfgUnitItem* b : AnimationTargets()) {
    const int half = b->IsEnemy() ? static_cast<const TLcfgMonsterItem*>(b)->pictureHeight / 2 : 24;
    animationGraphic_.DrawFrame(board, b->currentX, frame, b->currentY + position * half);
  }
}

void TLcfBattleScene::DrawEnemy(TNimbraBoard& board, size_t index) {
  TLcfgMonsterItem& e = troop_->ByIndex(index);
  if (e.hp == 0 && e.vanish == 0 && e.burst == 0) return;
  if (e.BlinkedOut()) return;
  TEnemyPicture* picture = EnemyPicture(e.pictureFile, e.pictureHue);
  if (!picture || picture->picture.Width() == 0) return;
  TNimbraSheet& sheet = e.facing == 1 ? picture->mirrored : picture->picture;
  sheet.Opacity = e.Opacity();
  sheet.ColorControl.SetFlash(e.flashRed, e.flashGreen, e.flashBlue, static_cast<int>(std::lround(e.flashStrength)));
  const double w = sheet.Width(), h = sheet.Height();
  const double x = e.currentX + e.shakeOffset;
  const double y = e.currentY + e.FloatOffset();
  board.ZoomDraw(x, y, sheet, sheet.BoundsRect(), w / 2, h / 2, e.Scale());
}

void TLcfBattleScene::DrawActor(TNimbraBoard& board, TLcfgPlayerItem& actor, int partyIndex) {
  if (partyIndex < 0 || partyIndex >= static_cast<int>(figures_.size())) return;
  TActorFigure& figure = figures_[static_cast<size_t>(partyIndex)];
  const TLcfAnimation2Item* set = DataBase().battlerAnimations.Find(actor.BattleGraphic());
  if (!set) return;
  const int pose = actor.pose;
  const int entry = PoseEntry(actor);
  const int frame = PoseFrame(pose, actor.motionCounter, set->speed);
  if (DrawPoseAnimation(board, actor, partyIndex)) {
    if (pose == 1 || pose == 2) DrawProjectiles(board, actor, partyIndex, frame, *set);
    return;
  }
  const TLcfBattleMyCharacterItem* look = entry >= 0 ? set->poses.ItemAt(static_cast<size_t>(entry)) : nullptr;
  if (!look || look->kind != 0) look = set->poses.ItemAt(0);
  if (!look) return;
  if (figure.file != look->fileName || figure.strip != look->stripIndex || !figure.loaded) {
    figure.file = look->fileName;
    figure.strip = look->stripIndex;
    figure.loaded = true;
    figure.frames.SetSize(3 * kFigure, kFigure);
    figure.frames.ClearSheet();
    figure.frames.Transparent = true;
    // A strip beyond the picture's edge leaves the figure empty (the loader clips).
    if (auto path = FindAssetToLoad(look->fileName, "BattleCharSet", kImageExtensions))
      figure.frames.LoadFromFile(*path, 0, std::max(0, look->stripIndex) * kFigure, false);
    MirrorFrames(figure.frames, figure.mirrored, kFigure);
  }
  TNimbraSheet& sheet = actor.facing == 1 ? figure.mirrored : figure.frames;
  sheet.ColorControl.SetFlash(actor.flashRed, actor.flashGreen, actor.flashBlue,
                              static_cast<int>(std::lround(actor.flashStrength)));
  const int x = actor.currentX + actor.shakeOffset, y = actor.currentY;
  TNimbraSheet* weapon = (pose == 1 || pose == 2) ? WeaponFigure(actor, partyIndex, pose == 1 ? 0 : 1, *set) : nullptr;
  // The second hand's weapon shows over the figure when it faces left, the first hand's
  // when it faces right; otherwise under it.
  const bool weaponOver = (pose == 2) == (actor.facing == 0);
  const TRect weaponFrame = RectXYWH(frame * kWeapon, 0, kWeapon, kWeapon);
  const TRect figureFrame = RectXYWH(frame * kFigure, 0, kFigure, kFigure);
  DrawAfterimages(board, actor, sheet, figureFrame);
  if (weapon && !weaponOver) board.Draw(x - 32, y - 32, *weapon, weaponFrame);
  board.Draw(x - 24, y - 24, sheet, figureFrame);
  if (weapon && weaponOver) board.Draw(x - 32, y - 32, *weapon, weaponFrame);
  if (pose == 1 || pose == 2) DrawProjectiles(board, actor, partyIndex, frame, *set);
}

// While the figure moves with afterimages, its last three places show it fading (oldest
// faintest), each only where it stood apart from the next newer place; then the trail
// takes the current place.
void TLcfBattleScene::DrawAfterimages(TNimbraBoard& board, const TLcfgPlayerItem& actor, TNimbraSheet& sheet,
                                      const TRect& frame) {
  sheet.Opacity = 255;
  TMotion& m = MotionOf(actor);
  if (m.movement <= 0 || m.afterimage != 1) return;
  constexpr int kOpacity[] = {64, 128, 192};
  const std::array<int, 2> now{actor.currentX, actor.currentY};
  for (size_t k = 0; k < m.trail.size(); ++k) {
    const std::array<int, 2>& place = m.trail[k];
    const std::array<int, 2>& newer = k + 1 < m.trail.size() ? m.trail[k + 1] : now;
    if (place[0] == newer[0] || place[1] == newer[1]) continue;
    sheet.Opacity = kOpacity[k];
    board.Draw(place[0] - 24, place[1] - 24, sheet, frame);
  }
  sheet.Opacity = 255;
  m.trail = {m.trail[1], m.trail[2], now};
}

// The weapon picture of the hand's weapon (its battler data for this actor shows a
// picture beside the figure); null when it shows none.
TNimbraSheet* TLcfBattleScene::WeaponFigure(const TLcfgPlayerItem& actor, int partyIndex, int hand,
                                            const TLcfAnimation2Item& set) {
  const TLcfItemItem* item = actor.EquippedItem(hand);
  if (!item || !item->IsWeapon()) return nullptr;
  const TLcfCBADataItem* data = ActorBattlerData(item->battlerData, actor.ID);
  if (!data || data->weaponDisplay != 0 || data->weaponPicture < 0) return nullptr;
  return WeaponStrip(actor, static_cast<size_t>(partyIndex * 4 + hand * 2), data->weaponPicture, set);
}

// The three 64 x 64 frames of an entry of the set's weapon pictures, loaded into `slot`
// when it holds another; the mirrored copy when the actor faces right.
TNimbraSheet* TLcfBattleScene::WeaponStrip(const TLcfgPlayerItem& actor, size_t slot, int picture,
                                           const TLcfAnimation2Item& set) {
  const TLcfCBAWeaponItem* entry = picture >= 0 ? set.weapons.ItemAt(static_cast<size_t>(picture)) : nullptr;
  if (!entry || entry->fileName.empty() || slot >= weapons_.size()) return nullptr;
  TWeaponFigure& w = weapons_[slot];
  if (w.file != entry->fileName || w.strip != entry->stripIndex) {
    w.file = entry->fileName;
    w.strip = entry->stripIndex;
    w.frames.SetSize(3 * kWeapon, kWeapon);
    w.frames.ClearSheet();
    w.frames.Transparent = true;
    // A strip beyond the picture's edge leaves the weapon empty (the loader clips).
    if (auto path = FindAssetToLoad(entry->fileName, "BattleWeapon", kImageExtensions))
      w.frames.LoadFromFile(*path, 0, std::max(0, entry->stripIndex) * kWeapon, false);
    MirrorFrames(w.frames, w.mirrored, kWeapon);
  }
  return actor.facing == 1 ? &w.mirrored : &w.frames;
}

// A ranged strike's projectile on its way (1 < motion counter < flight): one per living
// enemy when it flies at every enemy at once, otherwise one at the target or at the
// troop's centre. None for an actor that shoots at its own side.
void TLcfBattleScene::DrawProjectiles(TNimbraBoard& board, const TLcfgPlayerItem& actor, int partyIndex, int frame,
                                      const TLcfAnimation2Item& set) {
  const TProjectile& p = projectile_;
  if (!p.active || p.actorId != actor.ID || actor.AttacksAlliesAtRandom()) return;
  const int step = actor.motionCounter;
  if (step <= 1 || step >= p.strike.flight) return;
  const TLcfItemItem* item = actor.EquippedItem(p.strike.hand);
  const TLcfCBADataItem* data = item ? ActorBattlerData(item->battlerData, actor.ID) : nullptr;
  if (!data) return;
  TNimbraSheet* sheet =
      WeaponStrip(actor, static_cast<size_t>(partyIndex * 4 + p.strike.hand * 2 + 1), data->projectilePicture, set);
  if (!sheet) return;
  const TRect source = RectXYWH(frame * kWeapon, 0, kWeapon, kWeapon);
  auto draw = [&](int toX, int toY) {
    int x = 0, y = 0;
    ProjectilePoint(p.startX, p.startY, toX, toY, step, p.strike.flight, p.strike.path != 0, x, y);
    board.Draw(x - 32, y - 32, *sheet, source);
  };
  if (p.strike.targetMode == 2) {
    for (size_t i = 0; i < troop_->Count(); ++i)
      if (const TLcfgMonsterItem& e = troop_->ByIndex(i); e.IsAlive()) draw(e.currentX, e.currentY);
    return;
  }
  if (p.strike.targetMode == 1) {
    int64_t sumX = 0, sumY = 0, count = 0;
    for (size_t i = 0; i < troop_->Count(); ++i)
      if (const TLcfgMonsterItem& e = troop_->ByIndex(i); e.present) sumX += e.currentX, sumY += e.currentY, ++count;
    if (count > 0) draw(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
    return;
  }
  if (const TLcfgMonsterItem* e = troop_->ItemAt(static_cast<size_t>(std::max(actor.action.targetIndex, 0))))
    draw(e->currentX, e->currentY);
}

void TLcfBattleScene::DrawWindows(TNimbraBoard& board) {
  const TBattleLook look = BattleLook();
  statusWindow_.Paint(board);
  partyCommandWindow_.Paint(board);
  skillWindow_.Paint(board);
  itemWindow_.Paint(board);
  targetWindow_.Paint(board);
  monsterWindow_.Paint(board);
  const TLcfgPlayerItem* current = CurrentActor();
  if (!(look.layout == 2 && current && (autoMode || current->autoBattle))) commandWindow_.Paint(board);
  const bool choosing = choice_ == TBattleChoice::Enemy && gaugeState == kGaugeInput;
  if (choosing && monsterWindow_.RefreshStates())
    monsterWindow_.stateWindow.Paint(board);
  else
    messageWindow_.Paint(board);
  Ui().Message->Paint(board);
  TLcfSystemGraphic& skin = *Ui().Graphic;
  if (choosing)
    if (const TLcfgMonsterItem* e = troop_->ItemAt(static_cast<size_t>(std::max(monsterWindow_.Chosen(), 0))))
      skin.DrawTargetCursor(board, e->currentX + e->pictureWidth / 2, e->currentY, monsterWindow_.FrameCounter);
  const TLcfgPartyInfo& party = Party();
  constexpr int kTimerX[] = {4, 276};
  for (int i = 0; i < 2; ++i) {
    const TPartyTimer& t = party.timers[static_cast<size_t>(i)];
    if (t.inBattle && t.visible) skin.DrawTimer(board, kTimerX[i], 140, t.frames);
  }
}

}  // namespace qav
