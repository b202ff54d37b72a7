// Battles on the demo game's database: a scratch game made of the demo's files, changed
// by the test, played headless, with the play log's battle endings and screenshot parts
// compared with the references of tests/e2e/battle.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "player/data/LD_Battle.h"
#include "player/data/LD_Map.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {

// Battle command IDs of the demo (attack, skill, defend, item) and the escape added by
// AddEscapeCommand.
inline constexpr int kEscapeCommand = 5;
inline constexpr int kFieldMap = 4;

// Every hero gets the escape command "Run" as fifth row of its battle commands.
inline void AddEscapeCommand(TLcfDataBase& db) {
  TLcfBattleCMDItem& escape = db.battle.commands.GetOrCreate(kEscapeCommand);
  escape.name = "Run";
  escape.type = static_cast<int32_t>(TBattleCommandType::Escape);
  for (size_t i = 0; i < db.actors.Count(); ++i) db.actors.ByIndex(i).battleCommands = {1, 2, 3, 4, 5, 0, 0};
}

struct Part {
  int frame;
  const char* name;
  int x, y, width, height;
};

inline NimbraBitmap Crop(const NimbraBitmap& b, const Part& p) { return e2e::Crop(b, p.x, p.y, p.width, p.height); }

// Decision every 15 frames from frame `from`: each ready actor attacks the first enemy.
inline std::string Decisions(int from, int to) {
  std::string s;
  for (int f = from; f < to; f += 15) s += std::to_string(f) + " Decision tap\n";
  return s;
}

// Compares the parts of the screenshots with the references of tests/e2e/battle.
inline void CompareWithReferences(const std::vector<Part>& parts,
                                  const std::function<NimbraBitmap(const Part&)>& shot) {
  const fs::path references = fs::path(std::getenv("QAV_SOURCE") ? std::getenv("QAV_SOURCE") : ".") / "tests/e2e/battle";
  for (const Part& p : parts) ExpectReference(shot(p), references / (std::string(p.name) + ".png"));
}

class BattleGame : public DemoPlayerTest {
protected:
  // The demo's database and map tree, changed by the test, with one of its maps (the
  // field map unless told otherwise), changed too, beside them.
  void WriteGame(const std::function<void(TLcfDataBase&)>& database,
                 const std::function<void(TLcfMapTree&)>& tree = {}, const std::function<void(TLcfMap&)>& map = {},
                 int mapId = kFieldMap) {
    TLcfDataBase db;
    db.LoadDatabase(demo_.string() + "/");
    database(db);
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), db.SaveToBytes());
    TLcfMapTree t;
    t.LoadMapTree(demo_.string() + "/");
    if (tree) tree(t);
    platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), t.SaveToBytes());
    char name[16];
    std::snprintf(name, sizeof name, "Map%04d.lmu", mapId);
    TLcfMap m(mapId);
    m.LoadFromBytes(*platform::ReadWholeFile((demo_ / name).string()));
    if (map) map(m);
    platform::WriteFileAtomic(Path(std::string("game/") + name), m.SaveToBytes());
  }

  int Play(const std::string& game, const std::string& script, int frames, const std::vector<Part>& parts,
           const std::string& words) {
    Write("script.txt", script);
    std::string args = "--game '" + game + "' --rtp '" + (build_ / "RTP").string() + "' --seed 7 --input '" +
                       Path("script.txt") + "' --frames " + std::to_string(frames) + " --log '" + Path("log.txt") + "'";
    for (const Part& p : parts)
      args += " --screenshot " + std::to_string(p.frame) + ":" + Path("shot" + std::to_string(p.frame) + ".png");
    return Run(args + " " + words);
  }

  // Compares the parts of the screenshots the last run took with their references.
  void CompareShots(const std::vector<Part>& parts) const {
    CompareWithReferences(parts, [this](const Part& p) {
      return Crop(Picture("shot" + std::to_string(p.frame) + ".png"), p);
    });
  }

  // The play log's battle endings as "result scene".
  std::vector<std::string> Endings() const {
    std::vector<std::string> out;
    std::istringstream log(Read("log.txt"));
    for (std::string line; std::getline(log, line);) {
      if (line.find("\"battleEnd\"") == std::string::npos) continue;
      auto value = [&line](const std::string& key) {
        const size_t at = line.find("\"" + key + "\":");
        return at == std::string::npos ? std::string("?") : line.substr(at + key.size() + 3, 1);
      };
      out.push_back(value("result") + " " + value("scene"));
    }
    return out;
  }
};

}  // namespace qav::e2e
