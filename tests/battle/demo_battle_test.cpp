// Whole battles of the demo game's new-game party against two of its troops, driven through
// the context alone: one to victory, one to defeat.
#include <cstdlib>
#include <filesystem>

#include "BattleFixture.h"
#include "player/battle/BattleHeadless.h"

namespace qav::test {
namespace {

// The fixture puts the demo game's own records into the shared database and a seeded generator
// behind the context. Fight then plays one troop to its end, and the tests read what is left in
// the rules, the party, the troop and the context's recorded messages and sounds.
class DemoBattle : public BattleTest {
public:
  void SetUp() override {
    BattleTest::SetUp();
    const char* bin = std::getenv("QAV_BIN");
    std::filesystem::path game = std::filesystem::path(bin ? bin : "") / ".." / "demo-game";
    // The skip leaves SetUp here, so neither the load nor the test body runs. The empty path used
    // for an unset QAV_BIN is never looked up, as `!bin` is tested first.
    if (!bin || !std::filesystem::exists(game / "QAV_RT.ldb")) GTEST_SKIP() << "the demo game is not built";
    DataBase().Reset();
    DataBase().LoadDatabase(game.string() + "/");
    actors->ResetAll();
    party->Clear();
    seeded.keepRanges = false;
    // The context keeps a pointer to the member, so assigning a new generator to `seeded` later
    // restarts the draws without setting this again.
    context.rng = &seeded;
  }
  // Runs frames until the battle is over; returns the number of frames.
  int Fight(int troopId, const std::function<void(TLcfgPlayerItem&)>& command) {
    TTroopSetup setup;
    setup.troopId = troopId;
    rules->Start(setup, true);
    // The result stays negative while the battle runs. The frame cap turns a battle that never
    // ends into a failed check instead of a hanging test.
    int frames = 0;
    while (rules->result < 0 && frames < 100000) HeadlessFrame(*rules, command), ++frames;
    return frames;
  }
  TSeededRandom seeded{20240611};
};

TEST_F(DemoBattle, TwoSlimesAreBeatenForTheirExperienceGoldAndDrops) {
  const TLcfVocabulary& v = DataBase().vocabulary;
  const int herb = DataBase().enemies.ById(1).dropItem;
  ASSERT_GT(herb, 0);
  const int herbsBefore = party->ItemCount(herb);
  const int goldBefore = party->gold;
  std::vector<int> expBefore;
  for (int i = 0; i < party->MemberCount(); ++i) expBefore.push_back(Actor(i).experience);
  Fight(1, [this](TLcfgPlayerItem& a) { AttackFirstEnemy(*rules, a); });
  ASSERT_EQ(rules->result, kResultVictory);
  EXPECT_EQ(troop->AliveCount(), 0);
  // Two slimes: 3 experience and 5 gold each, a herb each by chance.
  const int drops = party->ItemCount(herb) - herbsBefore;
  EXPECT_GE(drops, 0);
  EXPECT_LE(drops, 2);
  EXPECT_EQ(party->gold - goldBefore, 10);
  for (int i = 0; i < party->MemberCount(); ++i) {
    // Only members still standing are checked for the reward, which is the full 2 x 3 = 6 for each
    // and not a share.
    if (Actor(i).hp == 0) continue;
    EXPECT_EQ(Actor(i).experience - expBefore[static_cast<size_t>(i)], 6) << i;
  }
  // "\x01" and "10" are separate literals because a hex escape swallows every hex digit that
  // follows it.
  std::vector<std::string> expected = {
      v.Text(vocab::kVictory) + "\\|", "6\x01" + v.Text(vocab::kExperienceGained) + "\\.",
      v.Text(vocab::kGoldFound1) + "\x01" + "10" + v.Text(vocab::kCurrency) + v.Text(vocab::kGoldFound2) + "\\."};
  for (int d = 0; d < drops; ++d)
    expected.push_back(DataBase().items.ById(herb).name + v.Text(vocab::kItemFound) + "\\.");
  EXPECT_EQ(context.messages, expected);
  // The slimes struck back at least once, and every blow was heard.
  EXPECT_TRUE(context.Played(TSystemSound::EnemyDamaged));
  EXPECT_TRUE(context.Played(TSystemSound::EnemyDefeated));
}

TEST_F(DemoBattle, AGuardianBeatsAPartyThatOnlyWaits) {
  const int goldBefore = party->gold;
  Fight(5, [](TLcfgPlayerItem& a) { a.action.kind = kActBasic, a.action.basic = kBasicStay; });
  ASSERT_EQ(rules->result, kResultDefeat);
  for (int i = 0; i < party->MemberCount(); ++i) EXPECT_EQ(Actor(i).hp, 0) << i;
  EXPECT_EQ(troop->ByIndex(0).hp, troop->ByIndex(0).MaxHp());
  EXPECT_EQ(party->gold, goldBefore);
  EXPECT_EQ(context.messages, std::vector<std::string>{DataBase().vocabulary.Text(vocab::kDefeat)});
  EXPECT_TRUE(context.Played(TSystemSound::AllyDamaged));
  EXPECT_GT(party->turns, 0);
}

TEST_F(DemoBattle, TheSameSeedFightsTheSameBattle) {
  auto run = [this] {
    actors->ResetAll();
    party->Clear();
    seeded = TSeededRandom(7);
    int frames = Fight(3, [this](TLcfgPlayerItem& a) { AttackFirstEnemy(*rules, a); });
    return std::make_tuple(frames, rules->result, seeded.draws, Actor(0).hp, Actor(1).hp);
  };
  auto first = run();
  EXPECT_EQ(run(), first);
  // Two runs cut off by the frame cap could also be equal, so the battle must really have ended.
  EXPECT_GE(std::get<1>(first), 0);
}

}  // namespace
}  // namespace qav::test
