// The painters, composers and synthesizers that make the run-time package, one per asset family.
#pragma once
#include <string>

#include "demo/rtp/Canvas.h"

namespace qav::demo {

// Chipsets: 480 x 256 canvases.
void PaintTownChipSet(Canvas& canvas);
void PaintDungeonChipSet(Canvas& canvas);

// Each writes its family's files into `root`/<Folder>/ (folders must exist).
void WriteCharSets(const std::string& root);
void WriteSystemSkins(const std::string& root);
void WriteFaces(const std::string& root);
void WriteScreens(const std::string& root);     // Title, GameOver, Panorama, Picture, Frame
void WriteBattleArt(const std::string& root);   // Backdrop, Monster, Battle, BattleCharSet, BattleWeapon
void WriteMusic(const std::string& root);
// Movie/Sunrise.mpg: four seconds of MPEG-1 video (192 x 144, 30 per second) with MP2 sound.
void WriteMovies(const std::string& root);
// Also writes PCM sources into `work` for the build to encode: Chest.wav (to ADPCM) and Lullaby.wav (to MP3).
void WriteSounds(const std::string& root, const std::string& work);

}  // namespace qav::demo
