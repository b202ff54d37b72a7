// qavtool check GAME: every picture, song, sound and movie the game's data names (records,
// event pages and their move routes, command lists, battler animations, terrains) that
// neither the game folder nor the run-time package holds, with where it is named, and
// the names found only through their UTF-8 form or without regard to case.
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <tuple>

#include "player/core/Assets.h"
#include "player/core/Paths.h"
#include "player/data/DataBaseObj.h"
#include "player/data/GameTexts.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/data/LD_MonGroup.h"
#include "player/data/LD_MoveRoute.h"
#include "platform/Errors.h"
#include "player/ui/CodePage.h"
#include "tools/qavtool/Command.h"

namespace qav::tool {
namespace {

// Gathers the asset names used by a game's database, map tree and maps, then looks each one up and
// prints those that are missing or found inexactly. CollectDataBase, CollectMap and the loop over
// the tree feed one References object, which merges repeated names and remembers where they occur.
// RunCheck sets the folders first, loads the database and tree, chooses the code page, and does
// the lookups after all names are in. A data file that cannot be read is counted and the check
// goes on, but the exit code then reports failure.
enum class Kind { Image, Music, Sound, Movie };

// Unlike the other commands handled in References::Commands, this one carries its asset names
// inside encoded parameters and not in the line's text.
constexpr int32_t kSetMoveRoute = 11330;

// The kind decides which file extensions the lookup tries, as the names are stored apart from
// them. Image has no case of its own and takes the default, so a new kind without a case would be
// looked up as a picture.
std::span<const std::string_view> ExtensionsOf(Kind kind) {
  switch (kind) {
    case Kind::Music: return kMusicExtensions;
    case Kind::Sound: return kSoundExtensions;
    case Kind::Movie: return kMovieExtensions;
    default: return kImageExtensions;
  }
}

struct AssetName {
  std::string folder;
  std::string name;
  Kind kind = Kind::Image;
  // The kind is left out of the order, so two entries with the same folder and name are one key
  // and keep the kind that was added first. That works because the callers here pass a given
  // folder with the same kind each time.
  bool operator<(const AssetName& o) const { return std::tie(folder, name) < std::tie(o.folder, o.name); }
};

// Every named asset and the places that name it.
class References {
public:
  void Add(const std::string& folder, Kind kind, const std::string& name, const std::string& where) {
    // An empty name means that nothing is chosen, so callers pass fields on without testing them.
    // "(OFF)" is dropped for music and sound alone; a picture of that name would still be looked
    // up.
    if (name.empty() || ((kind == Kind::Music || kind == Kind::Sound) && name == "(OFF)")) return;
    auto& places = uses_[AssetName{folder, name, kind}];
    // The list of places stops at 50 to keep the report short for an asset used all over a game.
    // The entry itself already exists by then, so the asset is still looked up and counted.
    if (places.size() < 50) places.push_back(where);
  }
  void Music(const TLcfMusic& m, const std::string& where) { Add("Music", Kind::Music, m.fileName, where); }
  void Sound(const TLcfSound& s, const std::string& where) { Add("Sound", Kind::Sound, s.fileName, where); }

  // The pictures and sounds a move route names (graphic changes, sounds).
  void Route(const std::vector<TLcfMoveRouteItem>& commands, const std::string& where) {
    for (const TLcfMoveRouteItem& c : commands) {
      if (c.code == kMoveChangeGraphic) Add("CharSet", Kind::Image, c.name, where + " (move route)");
      if (c.code == kMovePlaySound) Add("Sound", Kind::Sound, c.name, where + " (move route)");
    }
  }

  // The asset names of a command list's lines.
  void Commands(const TLcfEventScriptList& list, const std::string& where) {
    for (size_t i = 0; i < list.lines.size(); ++i) {
      const TLcfEventScriptLine& line = list.lines[i];
      const std::string at = where + " line " + std::to_string(i + 1);
      switch (line.code) {
        // For the codes up to the move route, the line's text is the asset name and the code alone
        // tells the folder. A new command that names a file needs a case here, or its assets go
        // unchecked.
        case 10130: case 10640: Add("FaceSet", Kind::Image, line.text, at); break;
        case 10630: case 10650: Add("CharSet", Kind::Image, line.text, at); break;
        case 10660: case 11510: Add("Music", Kind::Music, line.text, at); break;
        case 10670: case 11550: Add("Sound", Kind::Sound, line.text, at); break;
        case 10680: Add("System", Kind::Image, line.text, at); break;
        case 11110: Add("Picture", Kind::Image, line.text, at); break;
        case 11560: Add("Movie", Kind::Movie, line.text, at); break;
        case 11720: Add("Panorama", Kind::Image, line.text, at); break;
        case 13210: Add("Backdrop", Kind::Image, line.text, at); break;
        case kSetMoveRoute: {
          // The route's commands are the parameters from the fifth on, one byte each.
          std::vector<uint8_t> block;
          // With four parameters or fewer the loop does not run and the block stays empty. The
          // cast keeps the low 8 bits of a parameter, so 200 and -56 both give byte 200.
          for (size_t p = 4; p < line.params.size(); ++p) block.push_back(static_cast<uint8_t>(line.params[p]));
          std::vector<TLcfMoveRouteItem> route;
          try {
            DecodeMoveRoute(block, route);
          } catch (const Error&) {
            // A route cut inside a command: its whole commands still count.
          }
          // This stands after the catch, not inside the try, so that commands decoded before an
          // error are still searched.
          Route(route, at);
          break;
        }
        default: break;
      }
    }
  }

  const std::map<AssetName, std::vector<std::string>>& Uses() const { return uses_; }

private:
  std::map<AssetName, std::vector<std::string>> uses_;
};

std::string Id(const char* what, int32_t id) { return std::string(what) + " " + std::to_string(id); }

// Passes on the names stored in the database together with a text that says where they stand.
// Fields that another setting switches off are skipped, so that a leftover name the game would not
// use is not reported as missing. Common events and troop pages go through Commands, like the
// pages of map events.
void CollectDataBase(const TLcfDataBase& db, References& refs) {
  const TLcfSystem& s = db.system;
  refs.Add("Title", Kind::Image, s.titlePicture, "database system (title picture)");
  refs.Add("GameOver", Kind::Image, s.gameOverPicture, "database system (game-over picture)");
  refs.Add("System", Kind::Image, s.systemGraphic, "database system (window skin)");
  refs.Add("System2", Kind::Image, s.battleSystemGraphic, "database system (battle skin)");
  // The frame name can stay filled in while the frame is switched off, so the flag is tested
  // first.
  if (s.showFrame) refs.Add("Frame", Kind::Image, s.framePicture, "database system (frame)");
  refs.Add("Backdrop", Kind::Image, s.battleTestBackground, "database system (test battle backdrop)");
  refs.Add("CharSet", Kind::Image, s.boatName, "database system (boat)");
  refs.Add("CharSet", Kind::Image, s.shipName, "database system (ship)");
  refs.Add("CharSet", Kind::Image, s.airshipName, "database system (airship)");
  for (const TLcfMusic* m : {&s.titleMusic, &s.battleMusic, &s.victoryMusic, &s.innMusic, &s.boatMusic, &s.shipMusic,
                             &s.airshipMusic, &s.gameOverMusic})
    refs.Music(*m, "database system (music)");
  for (const TLcfSound* m : {&s.cursorSound, &s.decisionSound, &s.cancelSound, &s.buzzerSound, &s.battleStartSound,
                             &s.escapeSound, &s.enemyAttackSound, &s.enemyDamagedSound, &s.allyDamagedSound,
                             &s.evasionSound, &s.enemyDefeatedSound, &s.itemUseSound})
    refs.Sound(*m, "database system (sound)");
  for (size_t i = 0; i < db.actors.Count(); ++i) {
    const auto& a = *db.actors.ItemAt(i);
    refs.Add("CharSet", Kind::Image, a.charsetName, "database " + Id("actor", a.ID));
    refs.Add("FaceSet", Kind::Image, a.faceName, "database " + Id("actor", a.ID));
  }
  for (size_t i = 0; i < db.skills.Count(); ++i)
    refs.Sound(db.skills.ItemAt(i)->sound, "database " + Id("skill", db.skills.ItemAt(i)->ID));
  for (size_t i = 0; i < db.enemies.Count(); ++i)
    refs.Add("Monster", Kind::Image, db.enemies.ItemAt(i)->fileName, "database " + Id("enemy", db.enemies.ItemAt(i)->ID));
  for (size_t i = 0; i < db.terrains.Count(); ++i) {
    const auto& t = *db.terrains.ItemAt(i);
    refs.Add("Backdrop", Kind::Image, t.backdrop, "database " + Id("terrain", t.ID));
    // Frame pictures stand for the backdrop when the terrain's background is of kind 1.
    if (t.backgroundKind == 1) {
      refs.Add("Frame", Kind::Image, t.frame1, "database " + Id("terrain", t.ID) + " (frame 1)");
      if (t.frame2Used) refs.Add("Frame", Kind::Image, t.frame2, "database " + Id("terrain", t.ID) + " (frame 2)");
    }
    refs.Sound(t.footstep, "database " + Id("terrain", t.ID));
  }
  for (size_t i = 0; i < db.animations.Count(); ++i) {
    const auto& a = *db.animations.ItemAt(i);
    // Large cells (128 x 128) come from folder Battle2.
    refs.Add(a.largeCells ? "Battle2" : "Battle", Kind::Image, a.fileName, "database " + Id("animation", a.ID));
    // An animation's sounds belong to its timings, so one animation can name several. They are all
    // reported under the animation's ID, without the timing.
    for (size_t k = 0; k < a.timings.Count(); ++k) refs.Sound(a.timings.ItemAt(k)->sound, "database " + Id("animation", a.ID));
  }
  for (size_t i = 0; i < db.battlerAnimations.Count(); ++i) {
    const auto& set = *db.battlerAnimations.ItemAt(i);
    const std::string where = "database " + Id("battler animation", set.ID);
    for (size_t k = 0; k < set.poses.Count(); ++k) {
      const auto& pose = *set.poses.ItemAt(k);
      // Other kinds of pose are passed over, since their file name is not taken as a picture in
      // this folder.
      if (pose.kind == 0) refs.Add("BattleCharSet", Kind::Image, pose.fileName, where + " " + Id("pose", pose.ID));
    }
    for (size_t k = 0; k < set.weapons.Count(); ++k) {
      const auto& weapon = *set.weapons.ItemAt(k);
      refs.Add("BattleWeapon", Kind::Image, weapon.fileName, where + " " + Id("weapon", weapon.ID));
    }
  }
  for (size_t i = 0; i < db.chipsets.Count(); ++i)
    refs.Add("ChipSet", Kind::Image, db.chipsets.ItemAt(i)->picture, "database " + Id("chipset", db.chipsets.ItemAt(i)->ID));
  for (size_t i = 0; i < db.commonEvents.Count(); ++i) {
    const auto& c = *db.commonEvents.ItemAt(i);
    refs.Commands(c.commands, "database " + Id("common event", c.ID));
  }
  for (size_t i = 0; i < db.troops.Count(); ++i) {
    const auto& troop = *db.troops.ItemAt(i);
    for (size_t p = 0; p < troop.pages.Count(); ++p)
      refs.Commands(troop.pages.ItemAt(p)->commands,
                    "database " + Id("troop", troop.ID) + " " + Id("page", troop.pages.ItemAt(p)->ID));
  }
}

void CollectMap(const TLcfMap& map, const std::string& file, References& refs) {
  if (map.panorama) refs.Add("Panorama", Kind::Image, map.panoramaName, file + " (panorama)");
  for (size_t e = 0; e < map.events.Count(); ++e) {
    const TLcfEventItem& event = *map.events.ItemAt(e);
    for (size_t p = 0; p < event.pages.Count(); ++p) {
      const TLcfEventPageItem& page = *event.pages.ItemAt(p);
      const std::string where = file + " " + Id("event", event.ID) + " " + Id("page", page.ID);
      refs.Add("CharSet", Kind::Image, page.charsetName, where);
      // A page can name assets both in its own move route and in routes set by its commands. The
      // first are added here, the second when Commands meets a move route line.
      refs.Route(page.moveRoute.commands, where);
      refs.Commands(page.commands, where);
    }
  }
}

int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  std::string folder, rtp;
  for (size_t i = 0; i < args.size(); ++i) {
    // The word after --rtp is taken as it is, even if it begins with dashes. A --rtp at the very
    // end has no value, fails the next test too because of its dashes, and ends as a usage error,
    // as does a second folder.
    if (args[i] == "--rtp" && i + 1 < args.size()) rtp = args[++i];
    else if (folder.empty() && args[i].rfind("--", 0) != 0) folder = args[i];
    else return UsageError(*FindCommand("check"), err);
  }
  if (folder.empty()) return UsageError(*FindCommand("check"), err);
  std::error_code ec;
  SetGameFolder(std::filesystem::absolute(folder, ec).lexically_normal().string());
  if (!rtp.empty()) SetRuntimePackageOverride(std::filesystem::absolute(rtp, ec).string());
  // Listings kept from an earlier folder would give wrong answers, so they are dropped once both
  // folders are set and before the first search.
  ForgetFolderListings();
  int failures = 0;
  References refs;
  TLcfDataBase db;
  TLcfMapTree tree;
  try {
    // The names of the database and map tree files depend on this base name, so without it there
    // is nothing to load and the run ends at once.
    SetGameBaseName(FindGameBaseName(GameFolder()));
  } catch (const std::exception& e) {
    err << folder << ": error: " << e.what() << '\n';
    return kExitFailure;
  }
  // The data first (the code page may come from its texts), then the names.
  try {
    db.LoadFromBytes(ReadDataFile(JoinPath(GameFolder(), DataBaseFileName())));
  } catch (const std::exception& e) {
    err << JoinPath(GameFolder(), DataBaseFileName()) << ": error: " << e.what() << '\n';
    // A failed load is counted but does not stop the run: the tree and the maps can still be
    // checked without a readable database.
    ++failures;
  }
  try {
    tree.LoadFromBytes(ReadDataFile(JoinPath(GameFolder(), MapTreeFileName())));
  } catch (const std::exception& e) {
    err << JoinPath(GameFolder(), MapTreeFileName()) << ": error: " << e.what() << '\n';
    ++failures;
  }
  SetGameCodePage(ChooseGameCodePage(std::nullopt, [&] {
                    TGameTexts texts;
                    // A section holds its data as a catalog or as a single record, so both
                    // pointers are tested before use.
                    for (const auto& section : db.Sections()) {
                      if (section.catalog) CollectTexts(*section.catalog, texts);
                      if (section.record) CollectTexts(*section.record, texts);
                    }
                    CollectTexts(tree, texts);
                    return texts;
                  }).codePage);
  CollectDataBase(db, refs);
  std::set<int32_t> mapIds;
  for (size_t i = 0; i < tree.Count(); ++i) {
    const TLcfMapTreeItem& node = *tree.ItemAt(i);
    // The node's own music and backdrop count only in mode 2; in other modes the stored name is
    // passed over.
    if (node.musicMode == 2) refs.Music(node.music, "map tree " + Id("node", node.ID));
    if (node.backgroundMode == 2) refs.Add("Backdrop", Kind::Image, node.background, "map tree " + Id("node", node.ID));
    // The set gives the maps in rising order and loads an ID once even if the tree repeats it.
    // Nodes with ID 0 or below can name music and a backdrop above but are not looked for as map
    // files.
    if (node.ID > 0) mapIds.insert(node.ID);
  }
  for (int32_t id : mapIds) {
    const std::string path = JoinPath(GameFolder(), MapFileName(id));
    if (!std::filesystem::is_regular_file(path, ec)) continue;  // areas of the tree have no map file
    try {
      TLcfMap map(id);
      map.LoadFromBytes(ReadDataFile(path));
      // Reached only after the whole map has loaded, so a map that fails adds no names and the
      // loop moves on to the next one.
      CollectMap(map, MapFileName(id), refs);
    } catch (const std::exception& e) {
      err << path << ": error: " << e.what() << '\n';
      ++failures;
    }
  }

  int missing = 0, inexact = 0;
  // The map's order sorts the report by folder and then by name, whatever order the names were
  // found in.
  for (const auto& [asset, places] : refs.Uses()) {
    const TAssetLookup found = LookupAsset(asset.name, asset.folder, ExtensionsOf(asset.kind));
    const std::string shown = asset.folder + "/" + UserText(asset.name);
    if (found.place == TAssetPlace::Missing) {
      ++missing;
      out << "missing " << shown << '\n';
      for (const auto& where : places) out << "  used by " << where << '\n';
    } else if (found.inexact) {
      ++inexact;
      out << "found only as " << UserText(found.path) << ": " << shown << '\n';
    }
  }
  out << refs.Uses().size() << " asset names, " << missing << " missing, " << inexact
      << " found only through their UTF-8 form or another letter case\n";
  // Success needs both no missing asset and no unreadable file, because an unreadable file may
  // name assets that were never checked.
  return missing > 0 || failures > 0 ? kExitFailure : kExitOk;
}

// The name must stay equal to the one RunCheck passes to FindCommand, whose result it uses without
// a null test.
const Registrar kCheck{{"check", "GAME [--rtp DIR]",
                        "list the pictures, songs, sounds and movies a game names that neither the game nor the "
                        "run-time package holds, with where they are named (exit code 1 when any is missing)",
                        RunCheck}};

}  // namespace
}  // namespace qav::tool
