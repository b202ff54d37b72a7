// The battle scene's command input: the party command, taking ready actors, each
// actor's commands, and the choice of skills, items and targets.
#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/engine/RuntimeData.h"
#include "player/input/MultiInput.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/LS_Battle.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// These four match a skill's scope value. The choice of skills and items also uses 4 for the whole
// party, -1 for a row that is refused and -2 for an action that needs no target.
constexpr uint8_t kScopeOneEnemy = 0, kScopeAllEnemies = 1, kScopeSelf = 2, kScopeOneAlly = 3;

// Without an input object both helpers answer false, so the scene sees no key instead of reading
// through a null pointer.
bool Pressed(TInputButton b) { return Runtime().Input && Runtime().Input->IsPressed(b); }
bool Repeated(TInputButton b) { return Runtime().Input && Runtime().Input->IsRepeated(b); }
TLcfgPartyInfo& Party() { return GameState().partyInfo; }

}  // namespace

// The index is a place in the party, not an actor ID, and the lookup can give null, so callers
// check the result before using it.
TLcfgPlayerItem* TLcfBattleScene::CurrentActor() const { return Party().Member(currentIndex_); }

// ---- party command ----

void TLcfBattleScene::UpdatePartyCommand() {
  // Layout 0 skips the party command and goes straight to running gauges.
  if (BattleLook().layout == 0) {
    gaugeState = kGaugeRun;
    return;
  }
  if (!Pressed(TInputButton::Decision)) return;
  switch (partyCommandWindow_.CursorIndex) {
    case 0:
    case 1:
      PlaySystemSound(TSystemSound::Decision);
      // Row 1 is auto. With autoMode set, TakeReadyActor sends ready actors through OpenCommands
      // without waiting for a key, and no command window opens for them.
      autoMode = partyCommandWindow_.CursorIndex == 1;
      SlideWindows(true);
      gaugeState = kGaugeRun;
      break;
    default:
      // A refused escape leaves gaugeState as it is, so the party command stays open for another
      // choice.
      if (!CanEscapeAtStart()) {
        PlaySystemSound(TSystemSound::Buzzer);
        break;
      }
      PlaySystemSound(TSystemSound::Decision);
      PlaySystemSound(TSystemSound::Escape);
      PartyEscaped();
      break;
  }
}

// Fight and auto slide the party command away to the left; its return slides it back.
void TLcfBattleScene::SlideWindows(bool out) {
  // The slide runs nine frames of its own before it returns. Going out, i climbs from 1 to 9 and
  // the windows end at X -76, 0 and 244; coming back, i falls from 8 to 0 and they end at 0, 76
  // and 320, which puts the command window just past the right edge of the 320 pixel screen.
  for (int step = 1; step <= 9; ++step) {
    const int i = out ? step : 9 - step;
    partyCommandWindow_.X = (out ? -4 : 0) - 8 * i;
    statusWindow_.X = (out ? 72 : 76) - 8 * i;
    commandWindow_.X = (out ? 316 : 320) - 8 * i;
    RunFrame();
  }
}

void TLcfBattleScene::BackToCommands() {
  PlaySystemSound(TSystemSound::Cancel);
  // Whether escape is allowed is asked again before the window slides into view, so row 2 shows
  // the present answer.
  partyCommandWindow_.SetEnabled(2, CanEscapeAtStart());
  SlideWindows(false);
  gaugeState = kGaugePartyCommand;
}

// ---- gauges running ----

void TLcfBattleScene::ServeGauges() {
  const int layout = BattleLook().layout;
  // Cancel returns before an actor is taken or the action list is served, so neither happens in
  // the frame that goes back to the party command.
  if (layout != 0 && Pressed(TInputButton::Cancel)) {
    BackToCommands();
    return;
  }
  TakeReadyActor();
  rules_->ServeActionList();
}

void TLcfBattleScene::TakeReadyActor() {
  std::deque<int>& ready = rules_->ready;
  if (ready.empty() || rules_->EndingPending()) return;
  if (BattleLook().layout == 0) {
    OpenCommands(ready.front());
    return;
  }
  // The gauge layouts: actors on auto go at once; the others wait for the decision key
  // on the status window's cursor.
  for (int index : ready) {
    // This pass takes one actor at most. The return right after OpenCommands is needed because
    // that call erases the index from the ready queue, which would invalidate the iterator of this
    // loop.
    const TLcfgPlayerItem* a = Party().Member(index);
    if (a && a->IsAlive() && (autoMode || a->autoBattle || !a->IsControllable())) {
      OpenCommands(index);
      return;
    }
  }
  int& cursor = statusWindow_.CursorIndex;
  const int count = Party().MemberCount();
  // True when party place i holds a member who is waiting in the ready queue; the cursor may rest
  // on and open such places.
  auto full = [&](int i) {
    const TLcfgPlayerItem* a = Party().Member(i);
    return a && std::find(ready.begin(), ready.end(), i) != ready.end();
  };
  if (!full(cursor)) cursor = ready.front();
  const int step = Repeated(TInputButton::Down) ? 1 : Repeated(TInputButton::Up) ? -1 : 0;
  // Looks from the cursor in the pressed direction for the next ready actor, passing over the
  // others. It tries at most count places, so the last try is the cursor's own place, and an empty
  // party never reaches the division by count.
  for (int k = 1; step != 0 && k <= count; ++k) {
    // Adding count before the second remainder keeps the index from going negative: with four
    // members, moving up from 0 gives -1, then 3.
    const int i = ((cursor + step * k) % count + count) % count;
    if (full(i)) {
      cursor = i;
      break;
    }
  }
  // The selected actor blinks white, renewed every 30 frames.
  if (TLcfgPlayerItem* selected = Party().Member(cursor);
      selected && (statusWindow_.lastFlashed != cursor || statusWindow_.FrameCounter % 30 == 0)) {
    selected->Flash(31, 31, 31, 24, 16);
    // Remembering the flashed place lets a newly selected actor blink at once instead of waiting
    // for the 30 frame beat.
    statusWindow_.lastFlashed = cursor;
  }
  if (Pressed(TInputButton::Decision) && full(cursor)) {
    PlaySystemSound(TSystemSound::Decision);
    OpenCommands(cursor);
  }
}

// Starts a ready actor's turn in one of two ways: an actor on auto is queued at once and
// gaugeState is left alone, while a controlled actor gets the command window and gaugeState turns
// to input. Cancelling a list or a target also comes through here, which drops the half-made
// action and shows the commands again.
void TLcfBattleScene::OpenCommands(int partyIndex) {
  TLcfgPlayerItem* actor = Party().Member(partyIndex);
  if (!actor) {
    // An index without a member is dropped, or it would stay at the front of the queue and be
    // picked again.
    std::erase(rules_->ready, partyIndex);
    return;
  }
  currentIndex_ = partyIndex;
  actor->action.Reset();
  if (autoMode || actor->autoBattle || !actor->IsControllable()) {
    actor->chosenCommand = -1;
    actor->action.kind = kActAuto;
    rules_->QueueActorTurn(*actor);
    std::erase(rules_->ready, partyIndex);
    return;
  }
  const TBattleLook look = BattleLook();
  // In layout 1 the window opens at 244, the place where SlideWindows leaves it after sliding out.
  const int x = look.layout == 0 ? 28 : look.layout == 1 ? 244 : 0;
  const int y = look.layout == 2 ? 80 : look.Top();
  commandWindow_.SetupFor(actor->ID, CanEscapeByCommand(), x, y, 76, look.Height());
  commandWindow_.SetCursorVisible(true);
  commandWindow_.SetCursorActive(true);
  choice_ = TBattleChoice::Command;
  gaugeState = kGaugeInput;
}

// ---- an actor's commands ----

void TLcfBattleScene::UpdateCommandInput() {
  TLcfgPlayerItem* actor = CurrentActor();
  std::deque<int>& ready = rules_->ready;
  const bool queued = std::find(ready.begin(), ready.end(), currentIndex_) != ready.end();
  // Checked before any key is read, because the actor may lose the ability to act, or its place in
  // the ready queue, while the player is still choosing. The open choice is then dropped, its
  // windows close and the gauges run on.
  if (!actor || !actor->CanAct() || !queued) {
    commandWindow_.SetCursorActive(false);
    skillWindow_.Discard();
    itemWindow_.Discard();
    targetWindow_.Discard();
    monsterWindow_.SetCursorVisible(false);
    gaugeState = kGaugeRun;
    return;
  }
  const bool decision = Pressed(TInputButton::Decision);
  const bool cancel = Pressed(TInputButton::Cancel);
  TLcfgUnitActItem& a = actor->action;
  switch (choice_) {
    case TBattleChoice::Command:
      if (decision) {
        ChooseCommand();
      } else if (cancel && BattleLook().layout != 0) {
        PlaySystemSound(TSystemSound::Cancel);
        // Layout 2 closes the command window, while layout 1 leaves it standing with an inactive
        // cursor. The actor is not removed from the ready queue here, so it can be selected again.
        if (BattleLook().layout == 2) commandWindow_.Discard();
        commandWindow_.SetCursorActive(false);
        gaugeState = kGaugeRun;
      }
      break;
    case TBattleChoice::Enemy:
      // A negative choice means no enemy is selected, and the decision key then does nothing.
      if (decision && monsterWindow_.Chosen() >= 0) {
        PlaySystemSound(TSystemSound::Decision);
        a.targetKind = kTargetEnemy;
        a.targetIndex = monsterWindow_.Chosen();
        ConfirmChoice();
      } else if (cancel) {
        PlaySystemSound(TSystemSound::Cancel);
        monsterWindow_.SetCursorVisible(false);
        monsterWindow_.SetCursorActive(false);
        monsterWindow_.stateWindow.Discard();
        OpenCommands(currentIndex_);
      }
      break;
    case TBattleChoice::Ally:
      if (decision) {
        PlaySystemSound(TSystemSound::Decision);
        a.targetKind = kTargetAlly;
        a.targetIndex = targetWindow_.CursorIndex;
        ConfirmChoice();
      } else if (cancel) {
        PlaySystemSound(TSystemSound::Cancel);
        targetWindow_.Discard();
        OpenCommands(currentIndex_);
      }
      break;
    case TBattleChoice::Skill:
    case TBattleChoice::Item: {
      const bool skill = choice_ == TBattleChoice::Skill;
      TLcfListWindowBase& list = skill ? static_cast<TLcfListWindowBase&>(skillWindow_) : itemWindow_;
      if (cancel) {
        PlaySystemSound(TSystemSound::Cancel);
        // The item list's place is kept for its next opening; the skill list's is not.
        if (!skill) itemTop_ = list.TopRow, itemCursor_ = list.CursorIndex;
        list.Discard();
        OpenCommands(currentIndex_);
        break;
      }
      if (!decision) break;
      const int row = list.CursorIndex;
      // Works out what the chosen row needs as a target and, on success, also stores the skill or
      // item in the action. A result of -1 refuses the row, and the list stays open after the
      // buzzer.
      const int scope = [&]() -> int {
        if (skill) {
          if (row < 0 || row >= static_cast<int>(listIds_.size())) return -1;
          const TLcfSkillItem& s = DataBase().skills.ById(listIds_[static_cast<size_t>(row)]);
          if (!actor->CanUseSkill(s.ID)) return -1;
          a.skill = s.ID;
          return s.IsNormal() ? s.scope : -2;
        }
        const int id = actor->BattleItemAt(row);
        if (id <= 0 || !actor->CanUseItem(id) || !Party().ItemUsableNow(id)) return -1;
        const TLcfItemItem& item = DataBase().items.ById(id);
        a.item = id;
        itemTop_ = list.TopRow, itemCursor_ = list.CursorIndex;
        const auto type = static_cast<TItemType>(item.type);
        // Medicine has its own scope field: 1 treats the whole party, another value asks for one
        // ally.
        if (type == TItemType::Medicine) return item.medicineScope == 1 ? 4 : kScopeOneAlly;
        if (type == TItemType::Switch) return -2;
        // Other items take the scope of the skill they carry; a missing skill or one that is not
        // normal needs no target.
        const TLcfSkillItem* s = DataBase().skills.Find(item.skillId);
        return s && s->IsNormal() ? s->scope : -2;
      }();
      if (scope == -1) {
        PlaySystemSound(TSystemSound::Buzzer);
        break;
      }
      PlaySystemSound(TSystemSound::Decision);
      list.Discard();
      if (scope == kScopeOneEnemy) {
        choice_ = TBattleChoice::Enemy;
        monsterWindow_.Relist();
        monsterWindow_.SetCursorVisible(true);
        monsterWindow_.SetCursorActive(true);
      } else if (scope == kScopeOneAlly) {
        choice_ = TBattleChoice::Ally;
        const TBattleLook look = BattleLook();
        // In layout 0 the window starts at 104, where the command window ends (28 + 76), and
        // reaches the right edge of the screen (104 + 216 = 320). In the other layouts it spans 0
        // to 244.
        targetWindow_.Setup(look.layout == 0 ? 104 : 0, look.Top(), look.layout == 0 ? 216 : 244, look.Height(), false);
        targetWindow_.SetCursorVisible(true);
        targetWindow_.SetCursorActive(true);
      } else {
        // These scopes leave nothing to pick, so the turn is confirmed at once. A skill on oneself
        // is stored as an ally target with the actor's own party place.
        a.targetKind = scope == kScopeAllEnemies ? kTargetTroop
                       : scope == kScopeSelf     ? kTargetAlly
                       : scope == 4              ? kTargetParty
                                                 : kTargetNone;
        a.targetIndex = scope == kScopeSelf ? currentIndex_ : 0;
        ConfirmChoice();
      }
      break;
    }
  }
}

void TLcfBattleScene::ChooseCommand() {
  TLcfgPlayerItem* actor = CurrentActor();
  const int row = commandWindow_.CursorIndex;
  if (!actor || row < 0 || row >= static_cast<int>(commandWindow_.commandIds.size())) return;
  TLcfgUnitActItem& a = actor->action;
  a.Reset();
  const int command = commandWindow_.commandIds[static_cast<size_t>(row)];
  actor->chosenCommand = command;
  // For basic commands that need no further choice: fills in the action and queues the turn
  // straight away.
  auto confirm = [&](uint8_t basic) {
    PlaySystemSound(TSystemSound::Decision);
    a.kind = kActBasic;
    a.basic = basic;
    ConfirmChoice();
  };
  // Command 0 is the row change, which is handled here and has no record looked up in the
  // database.
  if (command == 0) {
    int front = 0;
    for (int i = 0; i < Party().MemberCount(); ++i)
      if (const TLcfgPlayerItem* m = Party().Member(i); m && m->row == 0) ++front;
    // Keeps someone in the front row: a sole front member may not step back, while with two in
    // front either may. A member in the back row can always come forward.
    if (actor->row == 0 && front < 2) {
      PlaySystemSound(TSystemSound::Buzzer);
      return;
    }
    confirm(kBasicChangeRow);
    return;
  }
  const TLcfBattleCMDItem& record = DataBase().battle.commands.ById(command);
  const auto type = static_cast<TBattleCommandType>(record.type);
  const TBattleLook look = BattleLook();
  const TBattleWindowLayout listLayout{look.layout, look.small ? 1 : 0};
  switch (type) {
    case TBattleCommandType::Attack:
      PlaySystemSound(TSystemSound::Decision);
      a.kind = kActBasic;
      a.basic = kBasicAttack;
      // The attack is not queued yet; that happens when UpdateCommandInput receives an enemy for
      // it.
      choice_ = TBattleChoice::Enemy;
      monsterWindow_.Relist();
      monsterWindow_.SetCursorVisible(true);
      monsterWindow_.SetCursorActive(true);
      break;
    case TBattleCommandType::Defend: confirm(kBasicDefend); break;
    case TBattleCommandType::Escape:
      if (!CanEscapeByCommand()) {
        PlaySystemSound(TSystemSound::Buzzer);
        return;
      }
      actor->pose = kPoseEscapeFailed;
      confirm(kBasicEscape);
      break;
    case TBattleCommandType::Item: {
      PlaySystemSound(TSystemSound::Decision);
      a.kind = kActItem;
      // The list must be built first, since the rows below and the later choice both read the
      // actor's battle items by position.
      actor->BuildBattleItems();
      TLcfgPlayerItem* user = actor;
      itemWindow_.SetupInBattle(
          [user] {
            std::vector<TListEntry> rows;
            for (int i = 0; i < user->BattleItemCount(); ++i) {
              const TLcfItemItem* item = DataBase().items.Find(user->BattleItemAt(i));
              if (!item) continue;
              rows.push_back({item->name, user->BattleItemAmount(i),
                              user->CanUseItem(item->ID) && GameState().partyInfo.ItemUsableNow(item->ID),
                              item->description});
            }
            return rows;
          },
          listLayout);
      // The remembered place is cut to what the list holds now. With five items in two columns the
      // last top row is (5 - 1) / 2 = 2, so a remembered 4 becomes 2; an empty list gives 0 for
      // both row and cursor.
      itemWindow_.SetTopRow(std::min(itemTop_, std::max(0, (itemWindow_.ItemCount - 1) / itemWindow_.Columns)));
      itemWindow_.SetCursor(std::min(itemCursor_, std::max(0, itemWindow_.ItemCount - 1)));
      itemWindow_.SetCursorActive(true);
      choice_ = TBattleChoice::Item;
      break;
    }
    default: {
      PlaySystemSound(TSystemSound::Decision);
      a.kind = kActSkill;
      a.basic = kBasicStay;
      const int32_t subset = DataBase().battle.SubsetSkillType(command);
      // listIds_ follows the order of the rows shown, because UpdateCommandInput turns the
      // cursor's row back into a skill through it.
      listIds_.clear();
      for (int i = 0; i < actor->SkillCount(); ++i) {
        const TLcfSkillItem* s = DataBase().skills.Find(actor->SkillAt(i));
        if (!s) continue;
        // A subset command lists skills of its own type; other commands that arrive here list all
        // the actor's skills found in the database.
        if (type == TBattleCommandType::SkillSubset && s->type != subset) continue;
        listIds_.push_back(s->ID);
      }
      // The row callback captures its own copy of the IDs, so it depends neither on this method's
      // locals nor on later changes to listIds_.
      std::vector<int> ids = listIds_;
      TLcfgPlayerItem* user = actor;
      skillWindow_.SetupInBattle(
          [user, ids] {
            std::vector<TListEntry> rows;
            for (int id : ids) {
              const TLcfSkillItem& s = DataBase().skills.ById(id);
              rows.push_back({s.name, user->SkillCost(s, user->HalfSpCost()), user->CanUseSkill(id), s.description});
            }
            return rows;
          },
          listLayout, [user] {
            TSkillActorStatus s{user->GetName(), user->level, user->TopStateName(), user->TopStateColor(),
                                user->hp,        user->MaxHp(), user->HpColor(),      user->sp,
                                user->MaxSp(),   user->SpColor()};
            return s;
          });
      skillWindow_.SetCursorActive(true);
      choice_ = TBattleChoice::Skill;
      break;
    }
  }
}

// The common end of a player's choice: it notes the target and actor, puts the choosing windows
// away, queues the turn and lets the gauges run. The action must be complete before this call.
void TLcfBattleScene::ConfirmChoice() {
  TLcfgPlayerItem* actor = CurrentActor();
  if (!actor) return;
  lastTargetKind_ = actor->action.targetKind;
  lastTargetIndex_ = actor->action.targetIndex;
  lastActorId_ = actor->ID;
  monsterWindow_.SetCursorVisible(false);
  monsterWindow_.SetCursorActive(false);
  monsterWindow_.stateWindow.Discard();
  targetWindow_.Discard();
  commandWindow_.SetCursorActive(false);
  commandWindow_.SetCursorVisible(false);
  rules_->QueueActorTurn(*actor);
  choice_ = TBattleChoice::Command;
  gaugeState = kGaugeRun;
}

}  // namespace qav
