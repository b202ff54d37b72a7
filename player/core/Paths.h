// Folders of the running game and case-insensitive file lookup inside them.
#pragma once
#include <string>
#include <string_view>

namespace qav {

// Every folder below is held with a trailing '/'.
// The game folder; set once at start (empty until then).
const std::string& GameFolder();
void SetGameFolder(const std::string& folder);
// The folder of the running program file.
const std::string& ProgramFolder();
void SetProgramFolder(const std::string& folder);

// The path with a trailing '/' added when it has none (an empty path stays empty).
std::string IncludeDelimiter(const std::string& path);
// $TMPDIR or /tmp, at most 260 characters, with a trailing '/'.
std::string TempFolder();
// The user's documents folder (see the settings store), with a trailing '/'.
std::string UserDataFolder();

// Games come from a system whose file names ignore case and are written in the game's
// code page, but a game copied to this machine may hold them as the code page's bytes
// or in UTF-8. When `path` names no existing file or folder, each of its components is
// matched one folder level at a time by a key: the name in UTF-8 (converted from the
// code page when it is not UTF-8 already) with Unicode simple case folding. The first
// match in name order is taken. Returns the existing path, or `path` unchanged when
// nothing matches. Each folder is listed once and its listing is cached for the life
// of the process (ForgetFolderListings drops them).
std::string ResolveCase(const std::string& path);
// True when `path` (after ResolveCase) is an existing regular file.
bool FileExistsAnyCase(const std::string& path);
void ForgetFolderListings();

// The game's code page, in which game data names files (950 until set); setting
// another one drops the cached listings.
void SetGameCodePage(int codePage);
int GameCodePage();

// The matching key of a file name (see ResolveCase).
std::string FileNameKey(const std::string& name);

// A text for the user's eyes (terminal, window title, message box) in UTF-8: its UTF-8
// characters kept, every other character converted from the game's code page.
std::string UserText(std::string_view text);

// The base name of the game's data files ("QAV_RT" until set): NAME.ldb, NAME.lmt,
// NAME.ini, and the ini's section.
const std::string& GameBaseName();
void SetGameBaseName(const std::string& name);

}  // namespace qav
