// Generates the run-time package (pictures, songs, sounds and a movie) into the folder given on the command line;
// sounds that the build encodes further are left as PCM files in the work folder.
#include <exception>
#include <filesystem>
#include <iostream>

#include "demo/rtp/Assets.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_rtp OUTPUT_FOLDER WORK_FOLDER\n";
    return 2;
  }
  namespace fs = std::filesystem;
  using namespace qav::demo;
  std::string root = argv[1], work = argv[2];
  try {
    for (const char* f : {"System", "System2", "ChipSet", "CharSet", "FaceSet", "Title", "GameOver", "Backdrop",
                          "Monster", "Battle", "Battle2", "BattleCharSet", "BattleWeapon", "Panorama", "Picture",
                          "Frame", "Music", "Sound", "Movie"})
      fs::create_directories(fs::path(root) / f);
    {
      Palette p;
      Canvas c(480, 256, p);
      PaintTownChipSet(c);
      SaveCanvas(c, root + "/ChipSet/Town.png");
    }
    {
      Palette p;
      Canvas c(480, 256, p);
      PaintDungeonChipSet(c);
      SaveCanvas(c, root + "/ChipSet/Dungeon.xyz");
    }
    WriteCharSets(root);
    WriteSystemSkins(root);
    WriteFaces(root);
    WriteScreens(root);
    WriteBattleArt(root);
    WriteMusic(root);
    WriteMovies(root);
    fs::create_directories(work);
    WriteSounds(root, work);
  } catch (const std::exception& e) {
    std::cerr << "make_rtp: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
