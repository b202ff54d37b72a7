// qavtool commands: the event command table (code, name, handled or not); qavtool scan
// GAME: how often each command code occurs in a game's maps, common events and troops,
// and which of those codes the player does not run yet.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iomanip>
#include <map>
#include <ostream>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MonGroup.h"
#include "player/events/ScriptCommands.h"
#include "tools/qavtool/Command.h"

namespace qav::tool {
namespace {

// Reports on the event command codes: one command prints the whole table, the other counts the
// codes in a game folder's database and map files. The scan adds up three counts per code, then
// looks the codes up in the command table to tell handled, unhandled and unknown ones apart. A
// code missing from the table and one without a handler both count as not run. Files that cannot
// be read are reported and skipped, and make the scan end with the failure code.
bool Handled(int32_t code) {
  const TScriptCommand* command = FindScriptCommand(code);
  return command && command->handler;
}

int RunCommands(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) return UsageError(*FindCommand("commands"), err);
  for (const TScriptCommand& c : ScriptCommands())
    out << std::setw(5) << c.code << "  " << (c.handler ? "handled    " : "not handled") << "  " << c.name
        << (c.battleOnly ? "  (battle only)" : "") << '\n';
  return kExitOk;
}

// Occurrences of each code: [0] maps, [1] common events, [2] troops.
using Counts = std::map<int32_t, std::array<int64_t, 3>>;

// The index operator creates a code's entry with three zeros on first sight, so no setup is
// needed. The index must be 0, 1 or 2, matching the order given above.
void Count(const TLcfEventScriptList& list, int where, Counts& counts) {
  for (const TLcfEventScriptLine& line : list.lines) ++counts[line.code][static_cast<size_t>(where)];
}

// "MapNNNN.lmu" in any letter case, at least one digit.
bool IsMapFileName(const std::string& name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  // The shortest match, "map1.lmu", has 8 characters. The size test must come first: for "map.lmu"
  // the digit range below would be empty and all_of would accept it.
  if (lower.size() < 8 || lower.rfind("map", 0) != 0 || !lower.ends_with(".lmu")) return false;
  return std::all_of(lower.begin() + 3, lower.end() - 4, [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

int RunScan(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return UsageError(*FindCommand("scan"), err);
  const std::string& folder = args[0];
  Counts counts;
  int failures = 0;
  try {
    TLcfDataBase db;
    // The database is opened under its fixed name. If loading throws, nothing has been counted
    // yet, so the common event and troop columns stay at zero and the maps are still scanned.
    db.LoadFromBytes(ReadDataFile(JoinPath(folder, kDataBaseFileName)));
    for (size_t i = 0; i < db.commonEvents.Count(); ++i) Count(db.commonEvents.ItemAt(i)->commands, 1, counts);
    for (size_t i = 0; i < db.troops.Count(); ++i) {
      const TLcfMonGroupItem& troop = *db.troops.ItemAt(i);
      for (size_t p = 0; p < troop.pages.Count(); ++p) Count(troop.pages.ItemAt(p)->commands, 2, counts);
    }
  } catch (const std::exception& e) {
    err << JoinPath(folder, kDataBaseFileName) << ": error: " << e.what() << '\n';
    ++failures;
  }
  std::vector<std::string> maps;
  std::error_code ec;
  // Maps are found by file name, not through the map tree, so a map file that the tree does not
  // list is counted too.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && IsMapFileName(entry.path().filename().string())) maps.push_back(entry.path().string());
  if (ec) {
    err << folder << ": error: " << ec.message() << '\n';
    return kExitFailure;
  }
  // Directory order is not fixed; sorting keeps error messages in the same order from run to run.
  std::sort(maps.begin(), maps.end());
  for (const std::string& path : maps) {
    try {
      TLcfMap map;
      map.LoadFromBytes(ReadDataFile(path));
      for (size_t e = 0; e < map.events.Count(); ++e) {
        const TLcfEventItem& event = *map.events.ItemAt(e);
        for (size_t p = 0; p < event.pages.Count(); ++p) Count(event.pages.ItemAt(p)->commands, 0, counts);
      }
    } catch (const std::exception& e) {
      err << path << ": error: " << e.what() << '\n';
      ++failures;
    }
  }

  out << maps.size() << " map files\n";
  out << " code       maps     common     troops  status       name\n";
  std::vector<int32_t> missing;
  for (const auto& [code, n] : counts) {
    const TScriptCommand* command = FindScriptCommand(code);
    const char* status = !command ? "unknown" : command->handler ? "handled" : "not handled";
    if (!Handled(code)) missing.push_back(code);
    // The widths 5, 11, 11, 11 match the heading line. std::left stays in force once set, so
    // std::right must follow the status or the numbers of the next row would shift.
    out << std::setw(5) << code << std::setw(11) << n[0] << std::setw(11) << n[1] << std::setw(11) << n[2] << "  "
        << std::left << std::setw(11) << status << std::right << "  " << (command ? command->name : "") << '\n';
  }
  out << "not run by the player: " << missing.size() << " of " << counts.size() << " codes";
  for (int32_t code : missing) out << ' ' << code;
  out << '\n';
  // Codes that the player does not run are a finding, not an error; only unreadable files lead to
  // the failure code.
  return failures ? kExitFailure : kExitOk;
}

const Registrar kCommands{{"commands", "", "list the event command codes with their names and whether the player runs them",
                           RunCommands}};
const Registrar kScan{{"scan", "GAME",
                       "count the event command codes used in a game folder's maps, common events and troops, "
                       "and list those the player does not run yet",
                       RunScan}};

}  // namespace
}  // namespace qav::tool
