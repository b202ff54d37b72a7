// bench_game_files DIR: writes the loading benchmarks' database (QAV_RT.ldb) and map
// (Map0001.lmu) into DIR, for measuring tools on them (qavtool dump and the like).
#include <cstdio>
#include <exception>
#include <string>

#include "bench/data/BenchGame.h"
#include "player/data/DataFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_game_files DIR\n");
    return 2;
  }
  try {
    const std::string dir = argv[1];
    qav::WriteDataFile(dir + "/QAV_RT.ldb", qav::bench::RealisticDataBase());
    qav::WriteDataFile(dir + "/Map0001.lmu", qav::bench::RealisticMap());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_game_files: %s\n", e.what());
    return 1;
  }
  return 0;
}
