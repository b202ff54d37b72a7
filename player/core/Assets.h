// Asset lookup: the game folder first, then the run-time package, by extension lists.
#pragma once
#include <optional>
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

// "FullPackageFlag" of the game's ini (an integer, non-zero meaning true); false when
// the file or key is missing.
bool IsFullPackage();

// A key of the game's ini: GameBaseName() + ".ini" in the game folder, section
// GameBaseName(); for a game with another base name than "QAV_RT", else the first
// section that holds "GameTitle" or "FullPackageFlag".
std::optional<std::string> GameIniValue(const std::string& key);
// The same from the ini's text.
std::optional<std::string> GameIniValue(std::string_view iniText, const std::string& key);

// The run-time package folder with a trailing '/', or empty. Read from the settings
// store on every call; when the store has none and the program folder holds a folder
// "RTP", that folder is the answer and is written back to the store. A folder given
// with SetRuntimePackageOverride wins over both and is never written back.
std::string GetRuntimePackagePath();
// Stores `folder` (without a trailing '/') as the run-time package folder.
bool SetRuntimePackagePath(const std::string& folder);
// The --rtp option; empty turns the override off.
void SetRuntimePackageOverride(const std::string& folder);

// Where an asset was found.
enum class TAssetPlace { Missing, Game, Package };
struct TAssetLookup {
  std::string path;  // the file, or the bare name when missing
  TAssetPlace place = TAssetPlace::Missing;
  // Found only through the name's UTF-8 form or without regard to case.
  bool inexact = false;
};

// The file for `name` in asset folder `folder`: the game folder's folder/name.ext for
// each extension in order, then the package's. Names are matched as ResolveCase does
// (raw bytes, UTF-8 from the game's code page, without regard to case). A name that
// would leave the folder (a ".." part, an absolute name, a link to elsewhere) is
// never found. Reports nothing.
TAssetLookup LookupAsset(const std::string& name, const std::string& folder,
                         std::span<const std::string_view> extensions);

// The path of LookupAsset; an empty name gives empty; a name found nowhere comes
// back unchanged and, unless assets are strict, is reported as missing.
std::string FindAsset(const std::string& name, const std::string& folder, std::span<const std::string_view> extensions);

// For loaders that can go on without the asset: the path to load, or nothing when the
// asset is missing (or unnamed) and assets are not strict; a missing named asset is
// reported. With strict assets FindAsset's result comes back, so the loader fails on
// it as before.
std::optional<std::string> FindAssetToLoad(const std::string& name, const std::string& folder,
                                           std::span<const std::string_view> extensions);

// Our package's standard window skin ("System") and battle skin ("System2"), used when
// a game's own is missing and assets are not strict.
inline constexpr const char* kStandardSystemSkin = "Blue";
inline constexpr const char* kStandardBattleSkin = "Battle";

// Reports a missing asset once per folder and name: a warning on standard error and a
// "missing" line in the play log. Names "(OFF)" (silence) are not reported.
void ReportMissingAsset(const std::string& folder, const std::string& name);
// Reports, as ReportMissingAsset does (and once with it), an asset that was found but
// cannot be used: "cannot use" with `why` on standard error and an "unusable" line in
// the play log.
void ReportUnusableAsset(const std::string& folder, const std::string& name, const std::string& why);
// Forgets which misses were reported (a new game folder).
void ForgetReportedMisses();

// A game file (data files, saves, the ini): GameFolder() + name, matched without
// regard to case when the exact name does not exist.
std::string GameFilePath(const std::string& name);

// True when the file's first four bytes are "RIFF".
bool IsRiffFile(const std::string& path);

}  // namespace qav
