// The demo game's new-game party: the database's members with their levels and equipment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PartyFixture.h"

namespace qav::test {
namespace {

using DemoParty = PartyTest;

TEST_F(DemoParty, NewGamePartyHasTheDatabaseMembersLevelsAndEquipment) {
  // QAV_BIN names the programs' folder, and the demo game lies next to it. When either is absent
  // the test is skipped, not failed.
  const char* bin = std::getenv("QAV_BIN");
  std::filesystem::path game = std::filesystem::path(bin ? bin : "") / ".." / "demo-game";
  if (!bin || !std::filesystem::exists(game / "QAV_RT.ldb")) GTEST_SKIP() << "the demo game is not built";
  DataBase().Reset();
  DataBase().LoadDatabase(game.string() + "/");
  // The actors are rebuilt from the newly loaded database first; Clear then picks the starting
  // members from it.
  actors->ResetAll();
  party->Clear();
  const TLcfSystem& sys = DataBase().system;
  // An empty starting party would let the loop below pass without checking anything.
  ASSERT_GT(sys.PartyCount(), 0);
  ASSERT_EQ(party->MemberCount(), sys.PartyCount());
  for (int i = 0; i < party->MemberCount(); ++i) {
    const TLcfgPlayerItem* a = party->Member(i);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ID, sys.PartyMember(i));
    const TLcfPlayerItem& db = DataBase().actors.ById(a->ID);
    EXPECT_EQ(a->level, db.initialLevel);
    EXPECT_GT(a->hp, 0);
    for (int slot = 0; slot < kEquipmentSlots; ++slot)
      EXPECT_EQ(a->Equipment(slot), db.InitialEquipment(slot)) << "actor " << a->ID << " slot " << slot;
  }
}

}  // namespace
}  // namespace qav::test
