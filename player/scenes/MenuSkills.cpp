// The menu's skill screen, the choice of a skill's target, and the teleport list of
// the teleport skills.
#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/input/MultiInput.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/LS_Menu.h"
#include "player/scenes/MenuEffects.h"
#include "player/scenes/MenuText.h"
#include "player/world/WorldLinks.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// Lists a member's skills, carries out the chosen one and charges for it. The list and the item
// screen both end in DispatchSkill, which acts at once or opens the target or teleport screen. The
// scene fields chosenSkill_, skillUser_ and chosenItem_ carry the choice between screens and must
// be set before dispatching. A chosenItem_ of 0 means the user pays with SP; otherwise the item
// pays with a charge. Payment comes only when the skill is really carried out, so cancelling a
// target costs nothing.
constexpr uint8_t kTeleportSkill = 1, kEscapeSkill = 2, kSwitchSkill = 3;
constexpr uint8_t kScopeSelf = 2, kScopeAlly = 3, kScopeParty = 4;

bool Pressed(TInputButton b) { return Runtime().Input && Runtime().Input->IsPressed(b); }

// The first sound of the skill's battle animation that is not silence.
void PlayAnimationSound(const TLcfSkillItem& skill) {
  const TLcfAnimationItem* animation = DataBase().animations.Find(skill.battleAnimation);
  // A skill whose animation isn't in the database is applied without a sound.
  if (!animation) return;
  for (size_t i = 0; i < animation->timings.Count(); ++i) {
    const TLcfSound& sound = animation->timings.ByIndex(i).sound;
    if (sound.fileName != "(OFF)") {
      GameState().system.StartSound(sound);
      return;
    }
  }
}

}  // namespace

// ---- the skill list ----

void TLcfMenuScene::SetupSkills() {
  TLcfgPlayerItem* actor = MemberActor();
  // The lambdas capture only the pointer and read the actor when called, so each call gives the
  // current SP, costs and usability. Without an actor they return an empty list and a default
  // status.
  auto rows = [actor] {
    std::vector<TListEntry> list;
    if (!actor) return list;
    for (int i = 0; i < actor->SkillCount(); ++i) {
      const TLcfSkillItem* skill = DataBase().skills.Find(actor->SkillAt(i));
      if (!skill) continue;
      list.push_back({skill->name, MenuSkillCost(*actor, *skill), actor->CanUseSkill(skill->ID), skill->description});
    }
    return list;
  };
  auto status = [actor] {
    TSkillActorStatus s;
    if (!actor) return s;
    s = {actor->GetName(), actor->level, actor->TopStateName(), actor->TopStateColor(), actor->hp,
         actor->MaxHp(),   actor->HpColor(), actor->sp, actor->MaxSp(), actor->SpColor()};
    return s;
  };
  const TLcfVocabulary& words = DataBase().vocabulary;
  SkillWindow.SetupInMenu(rows, status,
                          {words.Text(vocab::kLevelShort), words.Text(vocab::kHitPointsShort),
                           words.Text(vocab::kMagicPointsShort)});
  // Limits the remembered top row to the last one this member has: 7 skills in 2 columns end at
  // row (7 - 1) / 2 = 3.
  SkillWindow.SetTopRow(std::min(skillTop_, std::max(0, (SkillWindow.ItemCount - 1) / SkillWindow.Columns)));
  SkillWindow.SetCursor(skillCursor_);
  SkillWindow.SetCursorActive(true);
}

void TLcfMenuScene::UpdateSkills() {
  SkillWindow.Update();
  SkillWindow.Strip.Update();
  if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    ChangeScreen(TMenuScreen::Main);
    return;
  }
  if (!Pressed(TInputButton::Decision)) return;
  TLcfgPlayerItem* actor = MemberActor();
  const int row = SkillWindow.CursorIndex;
  int id = 0;
  for (int i = 0, shown = 0; actor && i < actor->SkillCount(); ++i) {
    // Skills without a database record are skipped here just as in the row builder, which keeps
    // the count in step with the lines shown.
    if (!DataBase().skills.Find(actor->SkillAt(i))) continue;
    if (shown++ == row) {
      id = actor->SkillAt(i);
      break;
    }
  }
  // Without an actor the loop never runs and the ID stays 0, so the first test also guards the
  // call through the pointer.
  if (id == 0 || !actor->CanUseSkill(id)) {
    PlayBuzzer();
    return;
  }
  PlayDecisionSound();
  // Clears an item left from an earlier visit to the item screen; otherwise PayForSkill would take
  // a charge of that item instead of SP.
  chosenItem_ = 0;
  chosenSkill_ = id;
  skillUser_ = member_;
  skillTop_ = SkillWindow.TopRow;
  skillCursor_ = SkillWindow.CursorIndex;
  DispatchSkill(DataBase().skills.ById(id));
}

// The item takes precedence: when one invoked the skill, the user loses no SP.
void TLcfMenuScene::PayForSkill(const TLcfSkillItem& skill, TLcfgPlayerItem* user) {
  if (chosenItem_ != 0)
    GameState().partyInfo.UseItemCharge(chosenItem_);
  else if (user)
    user->LoseSp(MenuSkillCost(*user, skill));
}

void TLcfMenuScene::DispatchSkill(const TLcfSkillItem& skill) {
  TLcfgPlayerItem* user = GameState().partyInfo.Member(skillUser_);
  switch (skill.type) {
    case kTeleportSkill: ChangeScreen(TMenuScreen::Teleport); break;
    case kEscapeSkill:
      GameState().system.StartSound(skill.sound);
      // Escape needs no further choice, so it is paid for here, whereas a teleport skill is paid
      // for in UpdateTeleport once a destination is picked.
      PayForSkill(skill, user);
      LeaveForField(4);
      GameState().teleport.TeleportTo(GameState().teleport.EscapePoint());
      break;
    case kSwitchSkill:
      PayForSkill(skill, user);
      GameState().system.SetSwitch(skill.switchId, true);
      if (WorldLinks().refreshPages) WorldLinks().refreshPages();
      Close(20);
      break;
    // Skill types other than these three need a target and are charged in ApplySkill.
    default: ChangeScreen(TMenuScreen::SkillTarget); break;
  }
}

// ---- the target of a skill ----

void TLcfMenuScene::SetupSkillTarget() {
  const TLcfSkillItem& skill = DataBase().skills.ById(chosenSkill_);
  TargetWindow.Setup();
  ShowSkillCost();
  using Mode = TLcfMenuStatusWindow2::TTargetMode;
  // A skill on the user fixes the cursor on skillUser_, a party skill marks everyone, and any
  // other scope lets the player choose one member.
  const Mode mode = skill.scope == kScopeParty ? Mode::All : skill.scope == kScopeSelf ? Mode::Fixed : Mode::One;
  TargetWindow.SetMode(mode, skillUser_);
}

// The name and, for a skill of the skill screen, what it costs the user; for a skill
// of an item, how many of the item the party has.
void TLcfMenuScene::ShowSkillCost() {
  const TLcfVocabulary& words = DataBase().vocabulary;
  const TLcfSkillItem& skill = DataBase().skills.ById(chosenSkill_);
  if (chosenItem_ != 0) {
    const TLcfItemItem& item = DataBase().items.ById(chosenItem_);
    TargetWindow.ShowHeader(item.name, words.Text(vocab::kPossession),
                            FormatNumber("%2d", GameState().partyInfo.ItemCount(chosenItem_)), 116);
    return;
  }
  const TLcfgPlayerItem* user = GameState().partyInfo.Member(skillUser_);
  // A missing user shows a cost of 0.
  const int cost = user ? MenuSkillCost(*user, skill) : 0;
  if (skill.spCostIsPercent == 0)
    TargetWindow.ShowHeader(skill.name, words.Text(vocab::kMagicCost), FormatNumber("%3d", cost), 110);
  else if (skill.spCostPercent > 99)
    TargetWindow.ShowHeader(skill.name, words.Text(vocab::kMagicCost), FormatNumber("%3d", cost), 104);
  else
    TargetWindow.ShowHeader(skill.name, words.Text(vocab::kMagicCost), FormatNumber("%2d", cost), 110);
}

void TLcfMenuScene::UpdateSkillTarget() {
  TargetWindow.Update();
  if (Pressed(TInputButton::Decision)) {
    ApplySkill();
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    // The target screen is shared, so cancel goes back to whichever list opened it.
    ChangeScreen(chosenItem_ != 0 ? TMenuScreen::Items : TMenuScreen::Skills);
  }
}

// Called on each decision while the target screen stays open, so ownership, user and usability are
// checked again every time: the previous use may have spent the last charge or the SP needed.
void TLcfMenuScene::ApplySkill() {
  TLcfgPartyInfo& party = GameState().partyInfo;
  const TLcfSkillItem& skill = DataBase().skills.ById(chosenSkill_);
  int userIndex = skillUser_;
  if (chosenItem_ != 0) {
    if (!party.Owns(chosenItem_)) {
      PlayBuzzer();
      return;
    }
    // The user of an item's skill is picked afresh, since an earlier use may have changed the
    // members' condition.
    userIndex = ItemSkillUser(party, DataBase().items.ById(chosenItem_));
  }
  TLcfgPlayerItem* user = party.Member(userIndex);
  // CanUseSkill applies only to skills from the skill list; one invoked by an item needs just a
  // user.
  if (!user || (chosenItem_ == 0 && !user->CanUseSkill(skill.ID))) {
    PlayBuzzer();
    return;
  }
  bool effect = false;
  switch (skill.scope) {
    case kScopeSelf: effect = SkillInMenu(*user, skill, *user); break;
    case kScopeAlly:
      if (TLcfgPlayerItem* target = party.Member(TargetWindow.CursorIndex)) effect = SkillInMenu(*user, skill, *target);
      break;
    case kScopeParty:
      // Every member is treated even after one has been affected, because |= doesn't
      // short-circuit.
      for (int i = 0; i < party.MemberCount(); ++i) effect |= SkillInMenu(*user, skill, *party.Member(i));
      break;
    default: break;
  }
  // A scope not handled above also ends here, with the buzzer and no charge.
  if (!effect) {
    PlayBuzzer();
    return;
  }
  PlayAnimationSound(skill);
  PayForSkill(skill, user);
  TargetWindow.Refresh();
  TargetWindow.DrawCursorItem(TargetWindow.CursorIndex, true);
  // Drawn after the payment so that an item's remaining count is up to date.
  ShowSkillCost();
}

// ---- teleport targets ----

void TLcfMenuScene::SetupTeleport() { TeleportWindow.Setup(); }

void TLcfMenuScene::UpdateTeleport() {
  TeleportWindow.Update();
  if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    ChangeScreen(chosenItem_ != 0 ? TMenuScreen::Items : TMenuScreen::Skills);
    return;
  }
  if (!Pressed(TInputButton::Decision)) return;
  TLcfgTeleport& list = GameState().teleport;
  // A negative index would become a huge size_t, so the one comparison with Count rejects it as
  // well as an index past the end.
  const size_t index = static_cast<size_t>(TeleportWindow.TargetIndex(TeleportWindow.CursorIndex));
  if (index >= list.Count()) {
    PlayBuzzer();
    return;
  }
  const TLcfSkillItem& skill = DataBase().skills.ById(chosenSkill_);
  GameState().system.StartSound(skill.sound);
  // Past the index check the teleport is certain, so this is where its cost is taken.
  PayForSkill(skill, GameState().partyInfo.Member(skillUser_));
  LeaveForField(4);
  list.TeleportTo(list.Item(index));
}

}  // namespace qav
