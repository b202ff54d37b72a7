// Folders of the running game and case-insensitive file lookup inside them.
#include "player/core/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

#include "player/core/Utf8.h"
#include "platform/SettingsStore.h"
#include "platform/TextConvert.h"

namespace qav {

namespace fs = std::filesystem;

namespace {

// The value lives inside the function, so it is built on the first call and can be used even while
// statics of other files are still being set up. The other accessors here work the same way.
std::string& GameFolderRef() {
  static std::string folder;
  return folder;
}

std::string& ProgramFolderRef() {
  static std::string folder;
  return folder;
}

// One folder's names, sorted, and the first name of each matching key.
struct FolderListing {
  std::vector<std::string> names;
  // Maps FileNameKey of a listed name to the name as it stands on disk, so a match can be turned
  // back into a path that opens.
  std::unordered_map<std::string, std::string> byKey;
};

// Keyed by the folder text as given, so "a" and "a/" would be two entries for one folder.
std::map<std::string, FolderListing>& Listings() {
  static std::map<std::string, FolderListing> listings;
  return listings;
}

int& CodePageRef() {
  static int codePage = 950;
  return codePage;
}

std::string& BaseNameRef() {
  static std::string name = "QAV_RT";
  return name;
}

// Lists a folder on first use and answers from the cache afterwards. A folder that cannot be read
// gives an empty listing, which is cached too, so files added later are seen only after
// ForgetFolderListings.
const FolderListing& Listing(const std::string& folder) {
  auto& cache = Listings();
  auto it = cache.find(folder);
  if (it != cache.end()) return it->second;
  FolderListing listing;
  std::error_code ec;
  // An empty folder stands for the current one. The error_code forms end the loop on failure
  // instead of throwing.
  for (fs::directory_iterator d(folder.empty() ? "." : folder, ec), end; !ec && d != end; d.increment(ec))
    listing.names.push_back(d->path().filename().string());
  // Directory order is unspecified. Since emplace keeps the first name for a key, sorting makes
  // the winner predictable: of "A.png" and "a.png", "A.png" is taken because 'A' sorts before 'a'.
  std::sort(listing.names.begin(), listing.names.end());
  for (const auto& name : listing.names) listing.byKey.emplace(FileNameKey(name), name);
  // Map nodes stay in place when others are added, so the returned reference holds until the cache
  // is cleared.
  return cache.emplace(folder, std::move(listing)).first->second;
}

// The listed name that `part` stands for, or null.
const std::string* MatchInFolder(const std::string& folder, const std::string& part) {
  const FolderListing& listing = Listing(folder);
  auto it = listing.byKey.find(FileNameKey(part));
  if (it != listing.byKey.end()) return &it->second;
  // A code-page name that happens to be valid UTF-8 as well: its converted form.
  if (IsValidUtf8(part)) {
    auto converted = platform::CodePageToUtf8(part, CodePageRef());
    if (converted && *converted != part) {
      // The converted name is UTF-8 already, so it is folded directly; FileNameKey would only test
      // it again.
      it = listing.byKey.find(FoldText(*converted));
      if (it != listing.byKey.end()) return &it->second;
    }
  }
  return nullptr;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

const std::string& GameFolder() { return GameFolderRef(); }
void SetGameFolder(const std::string& folder) { GameFolderRef() = IncludeDelimiter(folder); }
const std::string& ProgramFolder() { return ProgramFolderRef(); }
void SetProgramFolder(const std::string& folder) { ProgramFolderRef() = IncludeDelimiter(folder); }

std::string IncludeDelimiter(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + '/';
}

std::string TempFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string folder = env && *env ? env : "/tmp";
  // 259 characters plus the added '/' make the limit of 260.
  if (folder.size() > 259) folder = "/tmp";
  return IncludeDelimiter(folder);
}

std::string UserDataFolder() { return IncludeDelimiter(platform::DocumentsFolder()); }

std::string ResolveCase(const std::string& path) {
  // The exact path wins, and no folder is listed for it.
  if (path.empty() || Exists(path)) return path;
  // Walk from the root (or the current folder) component by component.
  std::string resolved;
  size_t pos = 0;
  if (path.front() == '/') {
    resolved = "/";
    pos = 1;
  }
  // After the last component pos is size + 1, which ends the loop. A path ending in '/' makes one
  // more round with an empty part, which is skipped.
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
    // Dot parts are copied without matching, and empty parts from doubled slashes drop out.
    if (part.empty() || part == "." || part == "..") {
      if (!part.empty()) resolved += part + "/";
      continue;
    }
    std::string exact = resolved + part;
    if (!Exists(exact)) {
      const std::string* match = MatchInFolder(resolved, part);
      // One unmatched component gives up the whole path, so the caller never gets a half-corrected
      // one.
      if (!match) return path;
      exact = resolved + *match;
    }
    resolved = exact;
    // Also keeps the closing '/' of a path such as "Dir/", where pos equals the size here.
    if (pos <= path.size()) resolved += '/';
  }
  return resolved;
}

bool FileExistsAnyCase(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(ResolveCase(path), ec);
}

void ForgetFolderListings() { Listings().clear(); }

void SetGameCodePage(int codePage) {
  // The cached keys were made with the old code page, so a real change must drop them, while
  // setting the same page again keeps the cache.
  if (codePage == CodePageRef()) return;
  CodePageRef() = codePage;
  ForgetFolderListings();
}

int GameCodePage() { return CodePageRef(); }

std::string FileNameKey(const std::string& name) {
  if (IsValidUtf8(name)) return FoldText(name);
  auto converted = platform::CodePageToUtf8(name, CodePageRef());
  // When the conversion fails, the raw bytes serve as the key; FoldText still folds their ASCII
  // letters.
  return FoldText(converted ? *converted : name);
}

std::string UserText(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  // Our own messages are UTF-8 and may hold a name in the game's code page: UTF-8
  // characters stay, every other character is converted on its own.
  const int cp = CodePageRef();
  const bool doubleByte = cp == 932 || cp == 936 || cp == 949 || cp == 950;
  std::string out;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (NextCodePoint(text, pos) < kRawByteBase) {
      out.append(text.substr(start, pos - start));
      continue;
    }
    const auto b = static_cast<uint8_t>(text[start]);
    // In double-byte pages lead bytes start at 0x81, except that 932 has single-byte katakana at
    // 0xA1-0xDF. A last byte with no partner also goes alone. With 950, the bytes A4 40 are
    // converted as one pair, so 40 is not mistaken for '@'.
    const bool single = !doubleByte || b < 0x81 || (cp == 932 && b >= 0xA1 && b <= 0xDF) || start + 1 >= text.size();
    pos = start + (single ? 1 : 2);
    out += platform::CodePageToUtf8Lossy(text.substr(start, pos - start), cp);
  }
  return out;
}

const std::string& GameBaseName() { return BaseNameRef(); }
void SetGameBaseName(const std::string& name) { BaseNameRef() = name; }

}  // namespace qav
