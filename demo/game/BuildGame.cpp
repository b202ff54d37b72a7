// Builds the demo game folder: database, map tree, maps and ini file, from the sources in demo/game.
// Usage: build_game OUTPUT_FOLDER CODEPAGE_TABLE   (build_game --codes FILE writes the table's input)
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "demo/game/Database.h"
#include "demo/game/Ids.h"
#include "demo/game/MapTree.h"
#include "demo/game/Maps.h"
#include "demo/game/Text.h"
#include "player/data/DataFiles.h"

// Runs one of two jobs chosen by the command line. With --codes it writes the code list and stops;
// otherwise it loads the code page table, installs it, then builds database, map tree and maps in
// memory and writes their bytes to the output folder. The table has to be installed before
// BuildDatabase, whose strings go through T. The exit code is 0 on success, 2 for a wrong argument
// count and 1 for a caught exception.
int main(int argc, char** argv) {
  using namespace qav;
  using namespace qav::demo;
  try {
    if (argc == 3 && std::string(argv[1]) == "--codes") {
      WriteBig5Codes(argv[2]);
      return 0;
    }
    if (argc != 3) {
      std::cerr << "usage: build_game OUTPUT_FOLDER CODEPAGE_TABLE | build_game --codes FILE\n";
      return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    Big5Table table;
    table.Load(argv[2]);
    SetTextTable(table);

    auto db = std::make_unique<TLcfDataBase>();
    db->Reset();
    BuildDatabase(*db);
    WriteDataFile(JoinPath(out, kDataBaseFileName), db->SaveToBytes());

    auto tree = std::make_unique<TLcfMapTree>();
    BuildMapTree(*tree);
    WriteDataFile(JoinPath(out, kMapTreeFileName), tree->SaveToBytes());

    // The id both constructs the map and picks its file name, so it must stand beside the right
    // builder. kForestArea has no row and gets no map file.
    const std::pair<int, void (*)(TLcfMap&)> maps[] = {
        {ids::kVillage, BuildVillage}, {ids::kElderHouse, BuildElderHouse}, {ids::kInn, BuildInn},
        {ids::kField, BuildField},     {ids::kCave, BuildCave},             {ids::kHollow, BuildHollow}};
    for (auto [id, build] : maps) {
      TLcfMap map(id);
      build(map);
      WriteDataFile(JoinPath(out, MapFileName(id)), map.SaveToBytes());
    }

    std::ofstream ini(JoinPath(out, "QAV_RT.ini"), std::ios::trunc);
    ini << "[QAV_RT]\r\nGameTitle=Ember Vale\r\nCodePage=950\r\nFullPackageFlag=0\r\n";
    // A failed open also leaves the stream false, so one test after the writes covers it.
    if (!ini) throw std::runtime_error("cannot write QAV_RT.ini");
  } catch (const std::exception& e) {
    std::cerr << "build_game: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
