// Folders of the running game and case-insensitive file lookup inside them.
#pragma once
#include <string>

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

// Games come from a system whose file names ignore case. When `path` names no
// existing file or folder, each of its components is matched without regard to ASCII
// case, one folder level at a time; the first match in name order is taken. Returns
// the existing path, or `path` unchanged when nothing matches. Folder listings are
// cached for the life of the process (ForgetFolderListings drops them).
std::string ResolveCase(const std::string& path);
// True when `path` (after ResolveCase) is an existing regular file.
bool FileExistsAnyCase(const std::string& path);
void ForgetFolderListings();

}  // namespace qav
