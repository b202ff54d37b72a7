// The checks made before the player starts: the files and folders the command line names.
#pragma once
#include <string>

namespace qav {

// What a game folder holds, for the messages about folders that hold no game.
inline constexpr const char* kGameFolderHolds =
    "A game folder holds the game's database (QAV_RT.ldb), its map tree (QAV_RT.lmt), its maps "
    "(Map0001.lmu, ...) and its pictures, music and sounds. Give one with --game DIR.";

// Each check returns the message that stops the start, or an empty text when all is well.

// The file that `option` (--screenshot, --audio-out) will write: its folder must exist and
// be writable, and the file itself must not be a folder.
std::string CheckOutputFile(const std::string& option, const std::string& file);

// The game folder before anything is read from it: it exists and is a folder.
std::string CheckGameFolder(const std::string& folder);

// The game folder once its base name is known: it holds the database or the map tree.
std::string CheckGameFiles(const std::string& folder);

// The run-time package folder given with --rtp: it exists and is a folder.
std::string CheckPackageFolder(const std::string& folder);

}  // namespace qav
