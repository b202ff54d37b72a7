// Extraction of an LZH archive into a destination folder. Member names are split and
// checked here; liblhasa only decodes the data.
#pragma once
#include <string>
#include <vector>

namespace qav::platform {

struct ExtractOptions {
  int codePage = 950;  // code page of the member names
};

// What an extraction made, as "/"-separated paths relative to the destination (the names'
// bytes as written): every file written, and the folders it created, each after its
// parent. Filled as the extraction goes, so it is whole also when an error stops it.
struct ExtractLog {
  std::vector<std::string> files;
  std::vector<std::string> createdFolders;
};

// Extracts every member of `archive` below `destination` (an existing folder). Folders are
// made 0755 and entered without following links; files are written through a fresh
// O_NOFOLLOW temporary file renamed into place, mode 0755 when the archive marks them
// executable, else 0644. A member with an absolute name, a ".." component, a link or a
// device type, more than kMaxFolderDepth folders, an unknown method, a wrong size or a CRC
// error stops the extraction with a qav::Error whose message names the member. Returns the
// member paths written (UTF-8 for display); `log`, when given, receives what was made.
std::vector<std::string> ExtractLzhArchive(const std::string& archive, const std::string& destination,
                                           const ExtractOptions& options, ExtractLog* log = nullptr);

}  // namespace qav::platform
