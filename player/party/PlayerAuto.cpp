// The automatic action of an actor on auto battle or under a random-attack state:
// every known skill and the plain attack are scored, the best one is chosen.
#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/core/Random.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Picks an actor's next action by putting a number on each possibility. ChooseAutoAction first
// settles an actor that cannot act or attacks at random; otherwise it rates its usable normal
// skills with SkillScore and the plain attack with AttackScore, and writes the winner into action.
// Scores are shares of the target's HP, changed by the SP price, a kill and the first living
// enemy. A score list runs in troop or party order, so BestIndex's result serves directly as
// targetIndex.
int PartySize(const TLcfgPartyInfo* party) { return party ? party->MemberCount() : 0; }
TLcfgUnitItem* Ally(const TLcfgPartyInfo* party, int i) { return party ? party->Member(i) : nullptr; }

// Gives -1 when nobody in the troop is alive; the scores then leave out their bonus for the first
// enemy.
int FirstLivingEnemy() {
  for (int i = 0; i < BattleState().EnemyCount(); ++i)
    if (const TLcfgUnitItem* e = BattleState().Enemy(i); e && e->IsAlive()) return i;
  return -1;
}

double RandomBonus() { return Random(100) / 100.0; }

// Index of the first highest score; 0 when the list is empty.
int BestIndex(const std::vector<double>& scores) {
  int best = 0;
  // The strict comparison keeps the earliest of equal scores: 0, 1.5, 1.5 gives index 1.
  for (int i = 1; i < static_cast<int>(scores.size()); ++i)
    if (scores[i] > scores[best]) best = i;
  return best;
}

}  // namespace

// An actor outside the party, or without one, gets 0, the same answer as the first member.
int TLcfgPlayerItem::PartyIndex() const {
  for (int i = 0; i < PartySize(party); ++i)
    if (party->MemberId(i) == ID) return i;
  return 0;
}

double TLcfgPlayerItem::SkillScore(const TLcfSkillItem& s, const TLcfgUnitItem& target, int firstLivingEnemy) const {
  int maxSp = MaxSp();
  double cost = SkillCost(s, false);
  if (s.scope > 1) {
    // For a fallen ally only a skill that carries state 1 counts. Power 200 gives 1.2, more than
    // healing a living ally can score, since that stays below 1.
    if (!target.IsAlive()) return s.StateFlag(1) ? s.power / 1000.0 + 1 : 0.0;
    if (!s.affectHP) return 0;
    // Healing past the maximum earns nothing: an amount of 80 on an ally missing 30 of 120 HP
    // scores 30 / 120 = 0.25.
    double a = std::min<int64_t>(SkillAmount(s.ID, target), int64_t{target.MaxHp()} - target.hp);
    double score = a / target.MaxHp();
    // A skill costing 20 of 80 maximum SP loses 0.25 / 8, about 0.03. Against enemies the cut is
    // twice as large.
    if (maxSp > 0) score = std::max(0.0, score - cost / maxSp / 8);
    return score;
  }
  if (!target.IsAlive() || !s.affectHP) return 0;
  double a = std::min<int64_t>(SkillAmount(s.ID, target), target.hp);
  double score = a / target.hp;
  // The damage was capped at the target's HP, so exactly 1 means a kill. This must come before the
  // SP cut, which would push the score below 1.
  if (score == 1) score = 1.5;
  if (maxSp > 0) score = std::max(0.0, score - cost / maxSp / 4);
  const TLcfgUnitItem* first = firstLivingEnemy >= 0 ? BattleState().Enemy(firstLivingEnemy) : nullptr;
  // Compares addresses, so it holds for the very battler in the troop. A kill without SP cost
  // becomes 1.5 * 1.5 + 0.5 = 2.75.
  if (&target == first) score = score * 1.5 + 0.5;
  return score;
}

double TLcfgPlayerItem::AttackScore(int enemyIndex, int firstLivingEnemy) const {
  const TLcfgUnitItem* e = BattleState().Enemy(enemyIndex);
  if (!e || !e->IsAlive()) return 0;
  double b = static_cast<double>(std::min(PhysicalDamage(*e), e->hp)) / e->hp;
  if (b == 1) b = 1.5;
  if (enemyIndex == firstLivingEnemy) b = b * 1.5 + 0.5;
  // A killing blow on the first living enemy gives 2.75 * 1.5 = 4.125 plus the random bonus. A
  // zero or negative score gets no bonus.
  return b > 0 ? RandomBonus() + b * 1.5 : b;
}

void TLcfgPlayerItem::ChooseAutoAction() {
  action.Reset();
  if (!CanAct()) {
    action.kind = kActNothing;
    return;
  }
  if (AttacksEnemiesAtRandom()) {
    action.kind = kActBasic;
    action.targetKind = kTargetEnemy;
    action.targetIndex = Random(BattleState().EnemyCount());
    return;
  }
  if (AttacksAlliesAtRandom()) {
    action.kind = kActBasic;
    action.targetKind = kTargetAlly;
    action.targetIndex = Random(PartySize(party));
    return;
  }
  int first = FirstLivingEnemy();
  int enemyCount = BattleState().EnemyCount();
  // Per skill: its total and its score on each possible target (troop or party order).
  double bestTotal = 0;
  // Skill 0 means that no skill has scored yet.
  int bestSkill = 0;
  std::vector<double> bestTargets;
  for (int id : skills) {
    const TLcfSkillItem* s = DataBase().skills.Find(id);
    if (!s || !s->IsNormal() || !CanUseSkill(id)) continue;
    std::vector<double> scores;
    double total = 0;
    if (s->scope <= 1) {
      for (int i = 0; i < enemyCount; ++i) {
        const TLcfgUnitItem* e = BattleState().Enemy(i);
        // An empty troop position still adds an entry, or the later indices would point at the
        // wrong enemy.
        scores.push_back(e ? SkillScore(*s, *e, first) : 0.0);
      }
    } else if (s->scope == 2) {
      scores.push_back(SkillScore(*s, *this, first));
    } else {
      for (int i = 0; i < PartySize(party); ++i) {
        const TLcfgUnitItem* a = Ally(party, i);
        scores.push_back(a ? SkillScore(*s, *a, first) : 0.0);
      }
    }
    // Scopes 0 and 3 hit one target and count their best score, the others the sum: 0.5 and 0.8
    // give 0.8 or 1.3.
    for (double v : scores) total = (s->scope == 0 || s->scope == 3) ? std::max(total, v) : total + v;
    // The bonus is held back from a total of 0, so that luck cannot make a useless skill win.
    if (total > 0) total += RandomBonus();
    if (total > bestTotal) bestTotal = total, bestSkill = id, bestTargets = std::move(scores);
  }
  std::vector<double> attackScores;
  for (int i = 0; i < enemyCount; ++i) attackScores.push_back(AttackScore(i, first));
  double attack = attackScores.empty() ? 0 : *std::max_element(attackScores.begin(), attackScores.end());
  // The attack wins a tie, and also when no skill scored above 0.
  if (bestSkill == 0 || attack >= bestTotal) {
    action.kind = kActBasic;
    if (AttackAll()) {
      action.targetKind = kTargetTroop;
    } else {
      action.targetKind = kTargetEnemy;
      action.targetIndex = BestIndex(attackScores);
    }
    return;
  }
  const TLcfSkillItem& s = DataBase().skills.ById(bestSkill);
  action.kind = kActSkill;
  action.skill = bestSkill;
  switch (s.scope) {
    case 0: action.targetKind = kTargetEnemy, action.targetIndex = BestIndex(bestTargets); break;
    case 1: action.targetKind = kTargetTroop; break;
    case 2: action.targetKind = kTargetAlly, action.targetIndex = PartyIndex(); break;
    case 3: action.targetKind = kTargetAlly, action.targetIndex = BestIndex(bestTargets); break;
    default: action.targetKind = kTargetParty; break;
  }
}

}  // namespace qav
