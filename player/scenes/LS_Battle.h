// TLcfBattleScene: scene 2, the active-time battle between the party and a troop, set up
// from the battle's start fields and run on the battle rules; it ends in victory,
// escape, defeat or abort and hands the result back to whoever started it.
#pragma once
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "player/battle/BattleContext.h"
#include "player/battle/BattleRules.h"
#include "player/engine/LS_Base.h"
#include "player/graphics/NimbraSheet.h"
#include "player/scenes/BattleWindows.h"
#include "player/ui/GR_Animation.h"
#include "player/ui/GameListWindows.h"
#include "player/world/LGD_Panorama.h"

namespace qav {

class TLcfgPlayerItem;
class TLcfCBAData;
class TLcfCBADataItem;
class TLcfAnimation2Item;

// The battler set's pose entry that the actor's pose shows.
int PoseEntry(const TLcfgPlayerItem& actor);
// The battle animation the actor's pose shows in place of its picture frames; 0 none.
int PoseAnimationId(const TLcfgPlayerItem& actor);

// Raised to leave the battle from any depth of nested frame loops; the scene's update
// catches it.
class ELcfBattleEnd : public std::exception {
public:
  const char* what() const noexcept override { return "battle ended"; }
};

// Gauge states and end states of the scene.
inline constexpr int kGaugePartyCommand = 0, kGaugeRun = 1, kGaugeInput = 2, kGaugeEscaping = 4;
inline constexpr int kEndRunning = 0, kEndDefeatShown = 1, kEndVictoryShown = 2, kEndOver = 3;

// What the command input is waiting for.
enum class TBattleChoice { Command, Enemy, Ally, Skill, Item };

class TLcfBattleScene : public TLcfScene, public TBattleContext {
public:
  TLcfBattleScene();
  ~TLcfBattleScene() override;

  // The base reset, then the scene's Clear.
  void Reset() override;
  void Update() override;
  void Draw() override;

  // ---- battle context ----
  void ShowBasicActionName(const std::string& text) override;
  void ShowLine(const std::string& text, int minFrames, int maxFrames) override;
  void SetMessageLine(int line) override;
  void ClearMessageLines() override;
  void HideMessageWindow() override;
  void Wait(int minFrames, int maxFrames) override;
  void QueueMessage(const std::string& text) override;
  void ShowMessagePool() override;
  void PlaySystemSound(TSystemSound which) override;
  void PlaySound(const TLcfSound& sound) override;
  void ScreenFlash(int red, int green, int blue, int strength, int frames) override;
  void PlayAnimation(int animation, int targetKind, int targetIndex, bool mirror, bool onTroopPlayer) override;
  void WaitAnimation() override;
  bool AnimationRunning() const override { return animation_.frames > 0; }
  bool StartActorMotion(TLcfgPlayerItem& actor) override;
  void Strike(TLcfgPlayerItem& actor, const TStrike& strike) override;
  void EnableEvents() override { eventsEnabled = true; }
  void CheckPages(int trigger, TLcfgUnitItem* battler) override;
  void ClearPageFlags() override;
  void PartyEscaped() override;
  void MembersChanged(int before) override;
  void EnemyPictureSize(const std::string& file, int& width, int& height) override;

  // ---- state (read by tests through the play log and screenshots) ----
  bool started = false;
  int gaugeState = kGaugePartyCommand;
  int endState = kEndRunning;
  int messageLine = 0;
  bool autoMode = false;
  bool eventsEnabled = false;
  bool holding = false;
  TBattleRules* Rules() const { return rules_.get(); }

private:
  friend struct TBattleDraw;
  // A battle animation as far as the scene shows it: a flash on its targets and its
  // sounds while its frames run.
  struct TRunningAnimation {
    int id = 0;
    int frames = 0;  // frames left
    int length = 0;
    int targetKind = 0;
    int targetIndex = 0;
  };

  void Clear();
  void StartBattle();
  void PlaceParty(bool relayout = false);
  void RecomputePartyFacing();
  void SetUpWindows();
  void FrameUpdate();
  // One whole frame inside a nested loop: input, the frame update, drawing.
  void RunFrame();
  void UpdateWindows();
  void UpdateAnimation();
  std::vector<TLcfgUnitItem*> AnimationTargets() const;
  void DrawAnimation(TNimbraBoard& board);
  void UpdateTimers();
  void RunDebugScene();
  void EndingCheck();
  void EndBattle(int result);
  void RemoveArmourStates();
  void ShowEnding();

  // Command input (BattleInput.cpp).
  void UpdatePartyCommand();
  void ServeGauges();
  void TakeReadyActor();
  void OpenCommands(int partyIndex);
  void UpdateCommandInput();
  void ChooseCommand();
  void ConfirmChoice();
  void BackToCommands();
  void SlideWindows(bool out);
  bool CanEscapeAtStart() const;
  bool CanEscapeByCommand() const;
  TLcfgPlayerItem* CurrentActor() const;

  // The figures' motion (BattleMotion.cpp).
  struct TMotion {
    int movement = 0;  // 0 none, 1 step, 2 jump, 3 move to the target
    int counter = 0;   // of the way back
    int afterimage = 0;  // 1: the figure leaves fading copies while it moves
    // The last three drawn positions, oldest first.
    std::array<std::array<int, 2>, 3> trail{};
  };
  // The figure's movement for this action; its trail starts at home.
  void StartMotion(TLcfgPlayerItem& actor, int movement, int afterimage);
  TMotion& MotionOf(const TLcfgPlayerItem& actor);
  // Poses shown as battle animations (BattlePoses.cpp).
  struct TPoseAnimation {
    int id = 0;     // 0: the pose shows picture frames
    int pose = -1;  // the pose it was started for
    bool mirror = false;
    int counter = 0;
    TLcfAnimationGraphic graphic;
  };
  std::array<TPoseAnimation, 4> poseAnimations_;
  void UpdatePoseAnimation(const TLcfgPlayerItem& actor, size_t partyIndex);
  bool DrawPoseAnimation(TNimbraBoard& board, const TLcfgPlayerItem& actor, int partyIndex);
  void DrawAfterimages(TNimbraBoard& board, const TLcfgPlayerItem& actor, TNimbraSheet& sheet, const TRect& frame);
  void MoveForward(TLcfgPlayerItem& actor, int movement);
  void UpdateMotions();

  // Drawing (BattleDraw.cpp).
  void LoadBackdrop();
  void ClearPanoramas();
  void LoadEnemyPictures();
  void DrawBattlers(TNimbraBoard& board);
  void DrawEnemy(TNimbraBoard& board, size_t index);
  struct TEnemyPicture;
  TEnemyPicture* EnemyPicture(const std::string& file, int hue);
  void DrawActor(TNimbraBoard& board, TLcfgPlayerItem& actor, int partyIndex);
  void DrawWindows(TNimbraBoard& board);
  TNimbraSheet* WeaponFigure(const TLcfgPlayerItem& actor, int partyIndex, int hand, const TLcfAnimation2Item& set);
  TNimbraSheet* WeaponStrip(const TLcfgPlayerItem& actor, size_t slot, int picture, const TLcfAnimation2Item& set);

  std::unique_ptr<TLcfgMonster> troop_;
  std::unique_ptr<TBattleRules> rules_;

  TLcfBattleStatusWindow statusWindow_;
  TLcfBattleStatusWindow targetWindow_;
  TLcfBattleRowsWindow partyCommandWindow_;
  TLcfCommandWindow2 commandWindow_;
  TLcfBattleMonsterWindow monsterWindow_;
  TLcfBattleMessageWindow messageWindow_;
  TLcfSkillWindow skillWindow_;
  TLcfItemWindow itemWindow_;

  TNimbraSheet backdrop_;
  // A terrain's frame pictures in place of the backdrop.
  std::array<TLcfgPanorama, 2> panoramas_;
  bool framed_ = false;
  struct TEnemyPicture {
    std::string file;
    int hue = 0;
    TNimbraSheet picture, mirrored;
  };
  std::vector<TEnemyPicture> enemyPictures_;
  struct TActorFigure {
    // The picture and strip the frames show: a changed battler set (a new class, an
    // event) shows at once.
    std::string file;
    int strip = -1;
    TNimbraSheet frames;  // the pose's three 48 x 48 frames
    TNimbraSheet mirrored;
    bool loaded = false;
  };
  std::array<TActorFigure, 4> figures_;
  std::array<TMotion, 4> motions_{};
  TMotion spareMotion_;
  // The weapon and projectile pictures: one 192 x 64 strip (three frames) per party
  // member, hand and kind.
  struct TWeaponFigure {
    std::string file;
    int strip = -1;
    TNimbraSheet frames, mirrored;
  };
  std::array<TWeaponFigure, 16> weapons_;
  std::array<TNimbraSheet, 16> popupSheets_;

  // The projectile of a ranged strike in flight, from where the actor stood.
  struct TProjectile {
    int actorId = 0;
    TStrike strike;
    int startX = 0, startY = 0;
    bool active = false;
  } projectile_;
  void DrawProjectiles(TNimbraBoard& board, const TLcfgPlayerItem& actor, int partyIndex, int frame,
                       const TLcfAnimation2Item& set);

  TRunningAnimation animation_;
  TLcfAnimationGraphic animationGraphic_;
  // The screen flash: colour 0..31, strength fading over its frames.
  struct TFlash {
    int red = 0, green = 0, blue = 0, strength = 0, frames = 0, length = 1;
  } flash_;
  TBattleChoice choice_ = TBattleChoice::Command;
  int currentIndex_ = -1;     // party index of the actor entering commands
  int listedAlive_ = -1;      // living enemies when the enemy list was last made
  int lastTargetKind_ = 0, lastTargetIndex_ = -1, lastActorId_ = 0;
  int itemTop_ = 0, itemCursor_ = 0;
  std::vector<int> listIds_;  // the skill window's skill IDs by row
  bool battleTest_ = false;
  bool eventBattle_ = false;
  bool defeatContinues_ = false;
  bool screenWasHidden_ = false;
  int resultShown_ = -1;

  // The battle's part of the interpreters' host while a battle runs (BattleEvents.cpp).
  class TPagesHost;
  friend class TPagesHost;
  std::unique_ptr<TPagesHost> pagesHost_;
  void InstallPagesHost(bool on);
  void RunPageStep();
};

}  // namespace qav
