// The battle scene's flow: start, the frame update shared by every nested loop, the
// endings and the return to the field; and its answers to the battle rules.
#include "player/scenes/LS_Battle.h"

#include <algorithm>

#include "platform/Events.h"
#include "player/core/Assets.h"
#include "player/core/PlayLog.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_BattlePlacement.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/input/MultiInput.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/BattlePagesHost.h"
#include "player/scenes/LS_Field.h"
#include "player/state/SaveData.h"
#include "player/ui/UiRuntime.h"

namespace qav {
namespace {

constexpr int kBattle = static_cast<int>(TSceneIndex::Battle);
constexpr int kField = static_cast<int>(TSceneIndex::Field);
constexpr int kGameOver = static_cast<int>(TSceneIndex::GameOver);
// Frames a battle animation without frames of its own keeps the battle waiting.
constexpr int kPlainAnimationFrames = 20;

TLcfgSystem& System() { return GameState().system; }
TLcfgPartyInfo& Party() { return GameState().partyInfo; }
bool Held(TInputButton b) { return Runtime().Input && Runtime().Input->IsHeld(b); }

}  // namespace

TLcfBattleScene::TLcfBattleScene()
    : troop_(std::make_unique<TLcfgMonster>(GameState().partyInfo, GameState().system, *this)),
      rules_(std::make_unique<TBattleRules>(GameState().partyInfo, *troop_, GameState().system, *this)),
      statusWindow_(Ui().Windows, GameState().partyInfo),
      targetWindow_(Ui().Windows, GameState().partyInfo),
      partyCommandWindow_(Ui().Windows),
      commandWindow_(Ui().Windows),
      monsterWindow_(Ui().Windows, *troop_),
      messageWindow_(Ui().Windows),
      skillWindow_(Ui().Windows),
      itemWindow_(Ui().Windows) {}

TLcfBattleScene::~TLcfBattleScene() {
  if (&BattleState() == rules_.get()) SetBattleState(nullptr);
  InstallPagesHost(false);
}

void TLcfBattleScene::Reset() {
  TLcfScene::Reset();
  Clear();
}

void TLcfBattleScene::Clear() {
  rules_->Finish();
  rules_->ready.clear();
  started = false;
  endState = kEndRunning;
  gaugeState = kGaugePartyCommand;
  autoMode = false;
  eventsEnabled = false;
  holding = false;
  messageLine = 0;
  lastTargetKind_ = 0;
  lastTargetIndex_ = -1;
  lastActorId_ = 0;
  currentIndex_ = -1;
  listedAlive_ = -1;
  choice_ = TBattleChoice::Command;
  animation_ = {};
  projectile_ = {};
  animationGraphic_.Clear();
  backdrop_.FreePixels();
  ClearPanoramas();
  framed_ = false;
  for (TLcfWindow* w : std::initializer_list<TLcfWindow*>{&statusWindow_, &targetWindow_, &partyCommandWindow_,
                                                           &commandWindow_, &monsterWindow_, &monsterWindow_.stateWindow,
                                                           &messageWindow_, &skillWindow_, &itemWindow_})
    w->Discard();
  troop_->Clear();
  for (TActorFigure& f : figures_) f = TActorFigure{};
  motions_ = {};
  for (TPoseAnimation& p : poseAnimations_) {
    p.id = 0, p.pose = -1, p.counter = 0;
    p.graphic.Clear();
  }
  for (TWeaponFigure& w : weapons_) w = TWeaponFigure{};
  if (&BattleState() == rules_.get()) SetBattleState(nullptr);
  InstallPagesHost(false);
}

// ---- start ----

void TLcfBattleScene::StartBattle() {
  Clear();
  started = true;
  const TBattleStart& start = GameState().battleStart;
  battleTest_ = Runtime().BattleTest;
  eventBattle_ = start.eventBattle;
  defeatContinues_ = start.defeatContinues;
  screenWasHidden_ = start.screenWasHidden;
  SetBattleState(rules_.get());
  GameState().battleScripter.Reset();
  InstallPagesHost(true);
  TTroopSetup setup;
  setup.troopId = start.troopId;
  setup.condition = start.condition;
  setup.formation = start.formation;
  setup.terrainId = start.terrainId;
  setup.firstStrike = start.firstStrike;
  rules_->Start(setup, start.escapeAllowed);
  PlaceParty();
  LoadBackdrop();
  LoadEnemyPictures();
  flash_ = {};
  ShowWithTransition(System().GetTransition(TSystemTransition::BattleStartShow));

  const TLcfVocabulary& v = DataBase().vocabulary;
  if (!v.Text(vocab::kEncounter).empty()) {
    messageWindow_.Clear();
    messageWindow_.SetLine(0, v.Text(vocab::kEncounter));
    Wait(10, 80);
    messageWindow_.Discard();
  }
  const int condition = rules_->condition;
  if (condition == 1 || condition == 3 || (condition == 0 && rules_->firstStrike)) {
    messageWindow_.Clear();
    messageWindow_.SetLine(0, v.Text(vocab::kFirstStrike));
    Wait(30, 70);
  } else if (condition == 2 || condition == 4) {
    Wait(30, 70);
  }
  troop_->RecomputeFacing(condition);
  RecomputePartyFacing();
  eventsEnabled = true;
  CheckPages(kTriggerBattleStart, nullptr);
  messageWindow_.Discard();
  SetUpWindows();
  gaugeState = kGaugePartyCommand;
}

// The party's places: the layout's automatic placement, or each actor's battle position.
// At the start every member is prepared and a front row that cannot act joins the back
// row's members at the front; after a member joins mid-battle (`relayout`) only the new
// last member is prepared, and battle positions take no row shift.
void TLcfBattleScene::PlaceParty(bool relayout) {
  TLcfgPartyInfo& party = Party();
  const int condition = rules_->condition;
  bool frontCanAct = relayout;
  for (int i = 0; i < party.MemberCount(); ++i)
    if (const TLcfgPlayerItem* a = party.Member(i); a && a->row == 0 && !a->IsIncapacitated()) frontCanAct = true;
  const bool automatic = DataBase().battle.autoPlacement == 1;
  const int count = std::clamp(party.MemberCount(), 1, 8);
  for (int i = 0; i < party.MemberCount(); ++i) {
    TLcfgPlayerItem* a = party.Member(i);
    if (!a) continue;
    if (!relayout || i == party.MemberCount() - 1) {
      if (!frontCanAct) a->row = 0;
      a->requestedRow = a->row;
      a->busy = 0;
      a->popupTimer = 0;
      a->returnPose = 0;
      a->AddArmourStates();
    }
    int x, y;
    if (automatic) {
      const int shift = a->row == 0 ? 24 : 0;
      x = PartyX(condition, rules_->formation, shift, std::min(i, 7), count, rules_->terrainId);
      y = PartyY(condition, rules_->formation, std::min(i, 7), count, rules_->terrainId) - 24;
    } else {
      const TLcfPlayerItem& record = a->DbActor();
      const int shift = !relayout && a->row == 0 ? 24 : 0;
      x = condition == 2 ? 320 - shift - record.battleX : record.battleX - shift;
      y = record.battleY;
      if (!relayout) x = std::max(x, 24);
    }
    a->currentX = a->homeX = x;
    a->currentY = a->homeY = y;
    if (relayout) continue;
    a->facing = condition == 3 ? i % 2 : 0;
    // A member that strikes first starts ready in a normal battle.
    if (condition == 0 && a->FirstStrike() && !a->IsIncapacitated()) a->gauge = kGaugeMax;
  }
  if (relayout) RecomputePartyFacing();
}

// A member joined or left during the battle: a new member is placed with the party, the
// status window lists the party again where it stands, and in the traditional layout the
// command input closes and the gauges run.
void TLcfBattleScene::MembersChanged(int before) {
  const int count = Party().MemberCount();
  if (count > before) PlaceParty(true);
  if (count == before) return;
  motions_ = {};
  if (statusWindow_.IsOpen()) {
    statusWindow_.Setup(statusWindow_.X, statusWindow_.Y, statusWindow_.Width, statusWindow_.Height, true);
    if (BattleLook().layout == 0) {
      if (gaugeState != kGaugeEscaping) gaugeState = kGaugeRun;
      statusWindow_.SetCursorVisible(false);
      commandWindow_.Discard();
    }
  }
}

// Each member faces the enemies: in a back attack they stand to its left, in a surround
// or pincer every second member turns the other way.
void TLcfBattleScene::RecomputePartyFacing() {
  const int condition = rules_->condition;
  for (int i = 0; i < Party().MemberCount(); ++i) {
    TLcfgPlayerItem* a = Party().Member(i);
    if (!a) continue;
    if (condition == 3 || condition == 4) {
      a->facing = i % 2;
      continue;
    }
    bool left = false, right = false;
    for (size_t k = 0; k < troop_->Count(); ++k) {
      const TLcfgMonsterItem& e = troop_->ByIndex(k);
      if (!e.present) continue;
      right |= e.currentX >= a->currentX;
      left |= e.currentX <= a->currentX;
    }
    a->facing = condition == 2 ? (right ? 1 : 0) : (left ? 0 : 1);
  }
}

void TLcfBattleScene::SetUpWindows() {
  const TBattleLook look = BattleLook();
  const int top = look.Top(), height = look.Height();
  if (look.layout == 0) {
    statusWindow_.Setup(104, top, 216, height, true);
    monsterWindow_.Setup(0, top, 104, height);
  } else {
    statusWindow_.Setup(76, top, 244, height, true);
    monsterWindow_.Setup(0, 256, 104, height);
    const TLcfVocabulary& v = DataBase().vocabulary;
    partyCommandWindow_.Setup({{v.Text(vocab::kFight), true},
                               {v.Text(vocab::kAuto), true},
                               {v.Text(vocab::kEscape), CanEscapeAtStart()}},
                              0, top, 76, height);
    partyCommandWindow_.SetCursorVisible(true);
    partyCommandWindow_.SetCursorActive(true);
  }
}

bool TLcfBattleScene::CanEscapeAtStart() const {
  const int c = rules_->condition;
  return rules_->escapeAllowed && Party().turns == 0 && (rules_->firstStrike || c == 1 || c == 3);
}

bool TLcfBattleScene::CanEscapeByCommand() const {
  return rules_->escapeAllowed && rules_->condition >= 0 && rules_->condition <= 3;
}

// ---- frames ----

void TLcfBattleScene::Update() {
  try {
    if (!started) StartBattle();
    FrameUpdate();
    switch (gaugeState) {
      case kGaugePartyCommand: UpdatePartyCommand(); break;
      case kGaugeRun: ServeGauges(); break;
      case kGaugeInput:
        UpdateCommandInput();
        rules_->ServeActionList();
        break;
      case kGaugeEscaping: {
        for (int i = 0; i < Party().MemberCount(); ++i)
          if (TLcfgPlayerItem* a = Party().Member(i)) a->action.kind = kActNothing;
        PlaySystemSound(TSystemSound::Escape);
        Wait(10, 30);
        EndBattle(kResultEscape);
        break;
      }
      default: break;
    }
  } catch (const ELcfBattleEnd&) {
    // The normal way out of a battle.
  }
}

void TLcfBattleScene::FrameUpdate() {
  for (int i = 0; i < Party().MemberCount(); ++i)
    if (TLcfgPlayerItem* a = Party().Member(i)) {
      a->UpdateFlashAndShake();
      a->UpdatePopup();
      a->motionCounter += 2;
    }
  UpdateMotions();
  troop_->UpdateTroop();
  // The enemy list follows enemies that fall, flee or appear.
  if (const int alive = troop_->AliveCount(); alive != listedAlive_) {
    listedAlive_ = alive;
    monsterWindow_.Relist();
  }
  if (flash_.frames > 0) --flash_.frames;
  UpdateAnimation();
  if (endState == kEndRunning) {
    if (rules_->defeatPending || rules_->victoryPending) {
      // The last blow's HP shows while the ending counts down.
      statusWindow_.FollowParty();
      ShowEnding();
      if (rules_->countdown > 0 && endState == kEndRunning) return;
    } else {
      EndingCheck();
    }
  }
  Ui().Message->Update();
  if (endState == kEndVictoryShown) {
    statusWindow_.Update();
  } else if (endState == kEndDefeatShown) {
    statusWindow_.FollowParty();
  } else if (endState == kEndRunning && !Ui().Message->IsOpen() && !holding) {
    UpdateWindows();
  }
  RunPageStep();
  for (TLcfgPanorama& p : panoramas_) p.AutoScroll();
  UpdateTimers();
  RunDebugScene();
}

// Test plays: while F9 is held the debug scene runs in its own loop until it leaves
// (back to the battle).
void TLcfBattleScene::RunDebugScene() {
  TRuntimeData& rt = Runtime();
  TLcfScene* debug = rt.Scenes[static_cast<size_t>(TSceneIndex::Debug)];
  if (!rt.TestPlay || !rt.Draw || !debug || !rt.Draw->IsKeyDown(platform::vk::kF9)) return;
  TLcfgSystem& system = System();
  system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Debug);
  while (system.SceneIndex == static_cast<int>(TSceneIndex::Debug)) {
    if (rt.Input) rt.Input->Update();
    debug->Update();
    debug->DrawFrame();
  }
}

void TLcfBattleScene::UpdateWindows() {
  monsterWindow_.Update();
  commandWindow_.Update();
  statusWindow_.Update();
  // The gauges run with the status window: not before the party's first command, and in
  // wait mode only while nobody chooses.
  if (!rules_->EndingPending())
    rules_->RunGauges(gaugeState != kGaugePartyCommand && (!System().battleWaitMode || gaugeState == kGaugeRun));
  partyCommandWindow_.Update();
  skillWindow_.Update();
  itemWindow_.Update();
  targetWindow_.Update();
}

void TLcfBattleScene::EndingCheck() {
  rules_->CheckEnding();
  // A party that escapes runs off first: the escaping state ends the battle after its wait.
  if (rules_->result == kResultEscape && gaugeState != kGaugeEscaping) EndBattle(kResultEscape);
}

// A pending ending counts down; at its end the victory or the defeat is shown (the rules
// give the rewards and the messages) and the battle ends.
void TLcfBattleScene::ShowEnding() {
  if (rules_->countdown <= 1) {
    if (rules_->victoryPending) {
      endState = kEndVictoryShown;
      System().StartMusic(System().GetMusic(TSystemMusic::Victory), false);
    } else {
      endState = kEndDefeatShown;
      System().StartMusic(System().GetMusic(TSystemMusic::GameOver), false);
    }
    messageWindow_.Discard();
    commandWindow_.Discard();
  }
  if (rules_->EndingFrame() && rules_->result >= 0) EndBattle(rules_->result);
}

void TLcfBattleScene::RunFrame() {
  if (Runtime().Input) Runtime().Input->Update();
  FrameUpdate();
  DrawFrame();
}

void TLcfBattleScene::Wait(int minFrames, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    RunFrame();
    if (i >= minFrames && (Held(TInputButton::Decision) || Held(TInputButton::Shift))) break;
  }
  while (Held(TInputButton::Cancel)) {
    holding = true;
    RunFrame();
  }
  holding = false;
  if (Runtime().Input) Runtime().Input->Flush();
}

// A timer that runs in battle ends it (result 3) when it runs out. The flags are read
// before the count-down: running out clears them.
void TLcfBattleScene::UpdateTimers() {
  TLcfgPartyInfo& party = Party();
  bool flagged[2] = {party.timers[0].inBattle, party.timers[1].inBattle};
  if (!flagged[0] && !flagged[1]) return;
  party.UpdateTimers();
  for (int i = 0; i < 2; ++i)
    if (flagged[i] && party.timers[static_cast<size_t>(i)].frames / 60 == 0 && endState == kEndRunning)
      EndBattle(kResultAbort);
}

// ---- the end ----

void TLcfBattleScene::EndBattle(int result) {
  TBattleStart& start = GameState().battleStart;
  const bool gameOver = result == kResultDefeat && !defeatContinues_ &&
                        (eventBattle_ || DataBase().battle.defeatContinues == 0);
  LogEvent("battleEnd", {{"troop", start.troopId},
                         {"result", result},
                         {"scene", battleTest_ || gameOver ? kGameOver : kField}});
  if (start.outcome) start.outcome(result);
  rules_->Finish();
  TLcfgSystem& system = System();
  EraseWithTransition(system.GetTransition(TSystemTransition::BattleEndErase));
  Clear();
  endState = kEndOver;
  flash_ = {};
  if (battleTest_) {
    Wait(30, 30);
    system.SceneIndex = static_cast<uint8_t>(kGameOver);
    throw ELcfBattleEnd();
  }
  if (gameOver) {
    system.StartMusic(system.GetMusic(TSystemMusic::GameOver), false);
    system.SceneIndex = static_cast<uint8_t>(kGameOver);
    throw ELcfBattleEnd();
  }
  TLcfgPartyInfo& party = Party();
  party.CountBattle();
  if (result == kResultVictory) party.CountVictory();
  if (result == kResultEscape) party.CountEscape();
  if (result == kResultDefeat) party.CountDefeat();
  GameState().events.RefreshAll();
  system.SceneIndex = static_cast<uint8_t>(kField);
  RemoveArmourStates();
  if (result == kResultDefeat && !eventBattle_) {
    // A defeat in an encounter that lets the game go on: the layout may move the party,
    // and its common event runs on the map's interpreter.
    const TLcfBattle& layout = DataBase().battle;
    if (layout.defeatMove)
      if (TLcfFieldScene* field = FieldScene())
        field->RequestTeleport(layout.defeatMapId, layout.defeatX, layout.defeatY, layout.defeatDirection);
    if (const TLcfCommonEventItem* common = DataBase().commonEvents.Find(layout.defeatCommonEvent))
      GameState().scripter.StartList(0, common->commands);
  }
  system.StartMusic(system.PreBattleMusic, false);
  if (!screenWasHidden_)
    if (TLcfScene* field = Runtime().Scenes[static_cast<size_t>(kField)])
      field->ShowWithTransition(system.GetTransition(TSystemTransition::BattleEndShow));
  throw ELcfBattleEnd();
}

// The states the members' armour adds end with the battle unless they persist.
void TLcfBattleScene::RemoveArmourStates() {
  for (int i = 0; i < Party().MemberCount(); ++i) {
    TLcfgPlayerItem* a = Party().Member(i);
    if (!a) continue;
    for (int slot = 1; slot <= 4; ++slot) {
      const TLcfItemItem* item = a->EquippedItem(slot);
      if (!item || item->stateEffect != 1) continue;
      for (int state = 1; state <= static_cast<int>(DataBase().states.Count()); ++state) {
        const TLcfStatusItem* record = DataBase().states.Find(state);
        if (record && record->persistence == 0 && item->StateFlag(state) != 0) a->RemoveState(state);
      }
    }
  }
}

void TLcfBattleScene::PartyEscaped() {
  for (int i = 0; i < Party().MemberCount(); ++i)
    if (TLcfgPlayerItem* a = Party().Member(i); a && !a->IsIncapacitated()) a->pose = kPoseEscape;
  gaugeState = kGaugeEscaping;
}

// ---- the rules' messages and waits ----

void TLcfBattleScene::ShowBasicActionName(const std::string& text) {
  if (text.empty()) return;
  messageWindow_.Clear();
  messageWindow_.SetLine(0, text);
  Wait(10, 40);
  messageWindow_.Discard();
}

void TLcfBattleScene::ShowLine(const std::string& text, int minFrames, int maxFrames) {
  messageWindow_.Clear();
  messageWindow_.SetLine(0, text);
  Wait(minFrames, maxFrames);
}

void TLcfBattleScene::SetMessageLine(int line) { messageLine = std::clamp(line, 0, 3); }

void TLcfBattleScene::ClearMessageLines() {
  if (!messageWindow_.IsOpen()) return;
  for (int i = messageLine; i <= 3; ++i) messageWindow_.SetLine(i, "");
}

void TLcfBattleScene::HideMessageWindow() { messageWindow_.Discard(); }

void TLcfBattleScene::QueueMessage(const std::string& text) { Ui().Pool.Push(text); }

// Page by page through the message window until the pool is empty.
void TLcfBattleScene::ShowMessagePool() {
  messageLine = 0;
  TLcfMessageWindow& window = *Ui().Message;
  int guard = 0;
  while (!Ui().Pool.Empty() && ++guard < 10000) {
    if (!MovePooledLines(Ui().Pool, window, true)) RunFrame();
    while (window.IsOpen() && window.ClosePhase == 0) RunFrame();
  }
  while (window.IsOpen()) RunFrame();
}

void TLcfBattleScene::PlaySystemSound(TSystemSound which) { System().StartSound(System().GetSound(which)); }

void TLcfBattleScene::PlaySound(const TLcfSound& sound) { System().StartSound(sound); }

void TLcfBattleScene::ScreenFlash(int red, int green, int blue, int strength, int frames) {
  flash_ = {red, green, blue, strength, std::max(frames, 1), std::max(frames, 1)};
}



void TLcfBattleScene::EnemyPictureSize(const std::string& file, int& width, int& height) {
  width = height = 0;
  for (const TEnemyPicture& p : enemyPictures_)
    if (p.file == file && p.hue == 0) {
      width = p.picture.Width();
      height = p.picture.Height();
      return;
    }
  TEnemyPicture p;
  p.file = file;
  p.picture.AutoSize = true;
  p.picture.Transparent = true;
  if (!file.empty())
    if (auto path = FindAssetToLoad(file, "Monster", kImageExtensions)) p.picture.LoadFromFile(*path, false);
  width = p.picture.Width();
  height = p.picture.Height();
  enemyPictures_.push_back(std::move(p));
}

// ---- animations ----

void TLcfBattleScene::PlayAnimation(int animation, int targetKind, int targetIndex, bool mirror,
                                    bool /*onTroopPlayer*/) {
  animation_ = {};
  animation_.id = animation;
  animation_.targetKind = targetKind;
  animation_.targetIndex = targetIndex;
  const TLcfAnimationItem* record = animation > 0 ? DataBase().animations.Find(animation) : nullptr;
  if (record) {
    animationGraphic_.Start(*record, mirror, record->scope == 1 || targetKind == kOnScreen);
    animation_.length = record->scope == 1 ? 2 * animationGraphic_.TimingLength() : animationGraphic_.CounterLength();
  }
  if (animation_.length <= 0) {
    // Without an animation the enemy's attack sound plays and the wait is short.
    animationGraphic_.Clear();
    animation_.length = kPlainAnimationFrames;
    if (!record) PlaySystemSound(TSystemSound::EnemyAttack);
  }
  animation_.frames = animation_.length;
}

// One frame of the running animation: the frame's flashes go to its targets and the
// screen, its shakes to them, and on odd counter values its sounds play.
void TLcfBattleScene::UpdateAnimation() {
  if (animation_.frames <= 0) return;
  const int counter = animation_.length - animation_.frames;
  --animation_.frames;
  if (!animationGraphic_.Animation()) return;
  const int frame = counter / 2;
  const TAnimationFlash screen = animationGraphic_.ScreenFlash(frame);
  if (screen.strength > 0) ScreenFlash(screen.red, screen.green, screen.blue, screen.strength, 2);
  const TAnimationFlash target = animationGraphic_.TargetFlash(frame);
  const TAnimationShake shake = animationGraphic_.Shake(frame);
  for (TLcfgUnitItem* b : AnimationTargets()) {
    if (target.strength > 0) b->Flash(target.red, target.green, target.blue, target.strength, 2);
    if (shake == TAnimationShake::Target) b->Shake(3, 4, 30);
  }
  if (counter % 2 == 1) animationGraphic_.PlaySounds(frame, System());
}

// The battlers the running animation plays on: one, or every one of a side.
std::vector<TLcfgUnitItem*> TLcfBattleScene::AnimationTargets() const {
  std::vector<TLcfgUnitItem*> out;
  const int kind = animation_.targetKind;
  if (kind == kOnScreen) return out;
  const bool one = kind == kTargetAlly || kind == kTargetEnemy;
  for (int k = 0; k < rules_->SideCount(kind); ++k)
    if (TLcfgUnitItem* b = rules_->SideMember(kind, k); b && (!one || k == animation_.targetIndex)) out.push_back(b);
  return out;
}

void TLcfBattleScene::WaitAnimation() {
  int guard = 0;
  while (animation_.frames > 0 && ++guard < 100000) RunFrame();
}

}  // namespace qav
