// Asset lookup: the game folder first, then the run-time package, by extension lists.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace qav {

// Extension lists, tried in this order.
inline constexpr std::string_view kImageExtensionsArr[] = {"bmp", "png", "xyz"};
// Music: the three classic kinds, then Ogg Vorbis and Opus.
inline constexpr std::string_view kMusicExtensionsArr[] = {"mid", "wav", "mp3", "ogg", "opus"};
inline constexpr std::string_view kSoundExtensionsArr[] = {"wav"};
inline constexpr std::string_view kMovieExtensionsArr[] = {"avi", "mpg"};
inline constexpr std::span<const std::string_view> kImageExtensions{kImageExtensionsArr};
inline constexpr std::span<const std::string_view> kMusicExtensions{kMusicExtensionsArr};
inline constexpr std::span<const std::string_view> kSoundExtensions{kSoundExtensionsArr};
inline constexpr std::span<const std::string_view> kMovieExtensions{kMovieExtensionsArr};

// The settings key and value that hold the run-time package folder.
inline constexpr const char* kPackageKey = "Software\\Falcorinth\\QAVKIT";
inline constexpr const char* kPackageValue = "RuntimePackagePath";

// "FullPackageFlag" of section "QAV_RT" in the game folder's "QAV_RT.ini" (an integer,
// non-zero meaning true); false when the file or key is missing.
bool IsFullPackage();

// The run-time package folder with a trailing '/', or empty. Read from the settings
// store on every call; when the store has none and the program folder holds a folder
// "RTP", that folder is the answer and is written back to the store. A folder given
// with SetRuntimePackageOverride wins over both and is never written back.
std::string GetRuntimePackagePath();
// Stores `folder` (without a trailing '/') as the run-time package folder.
bool SetRuntimePackagePath(const std::string& folder);
// The --rtp option; empty turns the override off.
void SetRuntimePackageOverride(const std::string& folder);

// The file for `name` in asset folder `folder`: the game folder's
// folder/name.ext for each extension in order, then the package's; names match
// without regard to case. An empty name gives empty; a name found nowhere comes
// back unchanged.
std::string FindAsset(const std::string& name, const std::string& folder, std::span<const std::string_view> extensions);

// A game file (data files, saves, the ini): GameFolder() + name, matched without
// regard to case when the exact name does not exist.
std::string GameFilePath(const std::string& name);

// True when the file's first four bytes are "RIFF".
bool IsRiffFile(const std::string& path);

}  // namespace qav
