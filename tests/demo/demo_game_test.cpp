// The built demo game loads through the player's own readers, its teleports land on real
// maps, and every picture, song and sound its data names is found in the game or the package.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "player/data/DataBaseObj.h"
#include "player/data/DataFiles.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/core/Assets.h"
#include "player/core/Paths.h"
#include "tests/demo/DemoGame.h"

namespace qav {
namespace {

// Collects the asset names used by the loaded demo game as records of folder, name, place of use
// and accepted extensions, then looks each one up on disk. A separate test follows start positions
// and teleport commands to their target maps and checks the cells they lead to. Both tests load
// their own DemoGame and share no game data, but the asset lookup depends on the global game and
// package folders being set first.
struct Reference {
  std::string folder, name, where;
  // A view, not a copy: the extension list it points to must outlive the record.
  std::span<const std::string_view> extensions;
};

// Walks the database, the map tree, the maps and finally the command lists, adding a record for
// each name in use. The same name is added again at each place that uses it, so a failure can tell
// where it came from.
std::vector<Reference> References(const DemoGame& g) {
  std::vector<Reference> refs;
  // An empty name means that no picture is chosen and leaves no record.
  auto image = [&](const std::string& folder, const std::string& name, const std::string& where) {
    if (!name.empty()) refs.push_back({folder, name, where, kImageExtensions});
  };
  // Unlike the image and sound helpers, this one drops only kSoundOff; an empty music name is
  // still recorded and has to resolve.
  auto music = [&](const TLcfMusic& m, const std::string& where) {
    if (m.fileName != kSoundOff) refs.push_back({"Music", m.fileName, where, kMusicExtensions});
  };
  auto sound = [&](const std::string& name, const std::string& where) {
    if (!name.empty() && name != kSoundOff) refs.push_back({"Sound", name, where, kSoundExtensions});
  };
  const TLcfSystem& s = g.db->system;
  image("CharSet", s.boatName, "boat"), image("CharSet", s.shipName, "ship"), image("CharSet", s.airshipName, "airship");
  image("Title", s.titlePicture, "title"), image("GameOver", s.gameOverPicture, "game over");
  image("System", s.systemGraphic, "skin"), image("System2", s.battleSystemGraphic, "battle skin");
  image("Frame", s.framePicture, "frame"), image("Backdrop", s.battleTestBackground, "battle test");
  for (const TLcfMusic* m : {&s.titleMusic, &s.battleMusic, &s.victoryMusic, &s.innMusic, &s.boatMusic, &s.shipMusic,
                             &s.airshipMusic, &s.gameOverMusic})
    music(*m, "system music");
  for (const TLcfSound* m : {&s.cursorSound, &s.decisionSound, &s.cancelSound, &s.buzzerSound, &s.battleStartSound,
                             &s.escapeSound, &s.enemyAttackSound, &s.enemyDamagedSound, &s.allyDamagedSound,
                             &s.evasionSound, &s.enemyDefeatedSound, &s.itemUseSound})
    sound(m->fileName, "system sound");
  for (size_t i = 0; i < g.db->chipsets.Count(); ++i) image("ChipSet", g.db->chipsets.ItemAt(i)->picture, "chipset");
  for (size_t i = 0; i < g.db->actors.Count(); ++i) {
    image("CharSet", g.db->actors.ItemAt(i)->charsetName, "actor");
    image("FaceSet", g.db->actors.ItemAt(i)->faceName, "actor face");
  }
  for (size_t i = 0; i < g.db->skills.Count(); ++i) sound(g.db->skills.ItemAt(i)->sound.fileName, "skill");
  for (size_t i = 0; i < g.db->enemies.Count(); ++i) image("Monster", g.db->enemies.ItemAt(i)->fileName, "enemy");
  for (size_t i = 0; i < g.db->terrains.Count(); ++i) {
    image("Backdrop", g.db->terrains.ItemAt(i)->backdrop, "terrain");
    sound(g.db->terrains.ItemAt(i)->footstep.fileName, "footstep");
  }
  for (size_t i = 0; i < g.db->animations.Count(); ++i) {
    const TLcfAnimationItem* a = g.db->animations.ItemAt(i);
    // The size of the cells decides the folder, so the same file name can stand for two different
    // pictures.
    image(a->largeCells ? "Battle2" : "Battle", a->fileName, "animation " + std::to_string(a->ID));
    for (size_t t = 0; t < a->timings.Count(); ++t) sound(a->timings.ItemAt(t)->sound.fileName, "animation sound");
  }
  for (size_t i = 0; i < g.db->battlerAnimations.Count(); ++i) {
    const TLcfAnimation2Item* set = g.db->battlerAnimations.ItemAt(i);
    for (size_t p = 0; p < set->poses.Count(); ++p) image("BattleCharSet", set->poses.ItemAt(p)->fileName, "pose");
    for (size_t w = 0; w < set->weapons.Count(); ++w) image("BattleWeapon", set->weapons.ItemAt(w)->fileName, "weapon");
  }
  for (size_t i = 0; i < g.tree->Count(); ++i) {
    const TLcfMapTreeItem* n = g.tree->ItemAt(i);
    // Music and background count only in mode 2; in other modes a name left in the node is ignored
    // and need not exist.
    if (n->musicMode == 2) music(n->music, "map tree " + std::to_string(n->ID));
    if (n->backgroundMode == 2) image("Backdrop", n->background, "map tree " + std::to_string(n->ID));
  }
  for (const auto& m : g.maps) {
    // A panorama name is checked only while the map's panorama flag is set.
    if (m->panorama) image("Panorama", m->panoramaName, "map " + std::to_string(m->ID));
    for (size_t e = 0; e < m->events.Count(); ++e) {
      const TLcfEventItem* ev = m->events.ItemAt(e);
      for (size_t p = 0; p < ev->pages.Count(); ++p) {
        const TLcfEventPageItem* page = ev->pages.ItemAt(p);
        image("CharSet", page->charsetName, "map " + std::to_string(m->ID) + " event " + std::to_string(ev->ID));
        for (const TLcfMoveRouteItem& c : page->moveRoute.commands) {
          // Move routes carry their own file names, which the walk over the command lists below
          // does not see.
          if (c.code == kMoveChangeGraphic) image("CharSet", c.name, "route");
          if (c.code == kMovePlaySound) sound(c.name, "route");
        }
      }
    }
  }
  ForEachList(g, [&](const TLcfEventScriptList& list, const std::string& where) {
    for (const TLcfEventScriptLine& l : list.lines) {
      // In these commands the line's text is the file name and the code decides which folder it
      // belongs to.
      if (l.code == 10130) image("FaceSet", l.text, where);
      if (l.code == 11110) image("Picture", l.text, where);
      if (l.code == 10630 || l.code == 10650) image("CharSet", l.text, where);
      // Written out because the command holds a plain string and the music helper takes a
      // TLcfMusic; the rule is the same, only kSoundOff is left out.
      if (l.code == 11510 && l.text != kSoundOff) refs.push_back({"Music", l.text, where, kMusicExtensions});
      if (l.code == 11550) sound(l.text, where);
    }
  });
  return refs;
}

TEST(DemoGameTest, EveryFileLoadsAndEveryTeleportLandsInsideAMap) {
  DemoGame g;
  ASSERT_GE(g.maps.size(), 6u);
  const TLcfMapStartPosition& start = g.tree->startPositions;
  for (int type = 0; type < 4; ++type) {
    const TLcfMap* m = g.Map(start.MapId(type));
    // Stops the test before the null pointer would be used for the size checks below.
    ASSERT_NE(m, nullptr) << "start position " << type;
    EXPECT_LT(start.X(type), m->width);
    EXPECT_LT(start.Y(type), m->height);
  }
  for (const auto& m : g.maps) EXPECT_NE(g.db->chipsets.Find(m->chipsetId), nullptr) << "map " << m->ID;
  int teleports = 0;
  ForEachList(g, [&](const TLcfEventScriptList& list, const std::string& where) {
    for (const TLcfEventScriptLine& l : list.lines) {
      // Parameters 0, 1 and 2 of this command are the target map, x and y.
      if (l.code != 10810) continue;
      ++teleports;
      const TLcfMap* target = g.Map(l.Param(0));
      // A fatal assertion inside the lambda leaves only this call, so the rest of this list is
      // skipped while the walk goes on with the next one.
      ASSERT_NE(target, nullptr) << where;
      EXPECT_TRUE(l.Param(1) >= 0 && l.Param(1) < target->width && l.Param(2) >= 0 && l.Param(2) < target->height)
          << where << " to " << l.Param(0) << " (" << l.Param(1) << ", " << l.Param(2) << ")";
      // The party arrives on a cell it may stand on.
      const TLcfChipSetItem* chips = g.db->chipsets.Find(target->chipsetId);
      ASSERT_NE(chips, nullptr);
      int32_t upper = target->upper.Tile(l.Param(1), l.Param(2));
      // One open direction on the lower tile is enough here; the cell need not be open on all four
      // sides.
      EXPECT_NE(chips->LowerFlagsOfTile(target->lower.Tile(l.Param(1), l.Param(2))) & kPassDirections, 0) << where;
      // The upper tile may instead carry kPassAbove, which satisfies the check even with no
      // direction bit set.
      EXPECT_TRUE((chips->UpperFlagsOfTile(upper) & (kPassDirections | kPassAbove)) != 0) << where;
    }
  });
  // Guards against a pass in which the loop above found few or no teleports to check.
  EXPECT_GE(teleports, 8);
  // The game's texts hold code page 950 bytes (Traditional Chinese lines), never UTF-8.
  const TLcfMapTreeItem* village = g.tree->Find(1);
  ASSERT_NE(village, nullptr);
  // Six raw bytes make three two-byte characters. A name converted to UTF-8 on loading would no
  // longer contain them.
  EXPECT_NE(village->name.find("\xBE\x6C\xC2\x75\xA8\xA6"), std::string::npos);  // the vale's name in Big5
}

TEST(DemoGameTest, EveryAssetNameResolvesInTheGameFolderOrThePackage) {
  DemoGame g;
  // Both folders must be set before the first FindAsset call, since that lookup gets only a name,
  // a folder and the extensions.
  SetGameFolder(g.folder);
  SetRuntimePackageOverride(BuildFolder() + "/bin/RTP");
  std::vector<Reference> refs = References(g);
  // Repeated uses count here, so this is a number of references, not of different files.
  EXPECT_GT(refs.size(), 100u);
  std::set<std::string> folders;
  for (const Reference& r : refs) {
    std::string path = FindAsset(r.name, r.folder, r.extensions);
    // An unchanged name is how a failed lookup shows. Testing for it as well as for existence
    // keeps a file that happens to have the bare name in the working directory from passing.
    EXPECT_TRUE(path != r.name && std::filesystem::exists(path)) << r.folder << "/" << r.name << " (" << r.where << ")";
    // The folder is noted even when the lookup failed, so the check below is about which folders
    // the data names, not about what was found.
    folders.insert(r.folder);
  }
  // The data reaches into every picture, music and sound folder of the package.
  for (const char* f : {"CharSet", "ChipSet", "FaceSet", "System", "System2", "Title", "GameOver", "Backdrop", "Monster",
                        "Battle", "Battle2", "BattleCharSet", "BattleWeapon", "Panorama", "Picture", "Frame", "Music", "Sound"})
    EXPECT_TRUE(folders.count(f)) << f;
  // The override is global and would otherwise still point at this package in later tests.
  SetRuntimePackageOverride("");
}

}  // namespace
}  // namespace qav
