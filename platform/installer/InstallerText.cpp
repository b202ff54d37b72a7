// The installer pair's texts in the user's language: a reader of compiled gettext catalogues.
#include "platform/installer/InstallerText.h"

#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace qav::platform {

namespace {

std::unordered_map<std::string, std::string>& Catalogue() {
  static std::unordered_map<std::string, std::string> texts;
  return texts;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool OwnLanguage(const std::string& lang) { return lang.rfind("zh", 0) == 0 || lang.rfind("ja", 0) == 0; }

// The .mo layout: a magic word (which also gives the byte order), a revision, the count N,
// then the offsets of two tables of N (length, offset) pairs: the originals and their
// translations. Every length and offset is checked against the catalogue's bytes.
std::unordered_map<std::string, std::string> ReadCatalogue(std::span<const uint8_t> mo) {
  std::unordered_map<std::string, std::string> out;
  if (mo.size() < 20) return out;
  auto word = [&](size_t at, bool big) -> uint32_t {
    if (at + 4 > mo.size()) return 0;
    return big ? (uint32_t{mo[at]} << 24 | uint32_t{mo[at + 1]} << 16 | uint32_t{mo[at + 2]} << 8 | mo[at + 3])
               : (uint32_t{mo[at + 3]} << 24 | uint32_t{mo[at + 2]} << 16 | uint32_t{mo[at + 1]} << 8 | mo[at]);
  };
  bool big = false;
  if (word(0, false) != 0x950412deu) {
    if (word(0, true) != 0x950412deu) return out;
    big = true;
  }
  const uint64_t count = word(8, big), originals = word(12, big), translations = word(16, big);
  if (originals + count * 8 > mo.size() || translations + count * 8 > mo.size()) return out;
  auto text = [&](uint64_t entry, std::string& into) {
    const uint64_t length = word(static_cast<size_t>(entry), big), at = word(static_cast<size_t>(entry + 4), big);
    if (at + length > mo.size()) return false;
    into.assign(reinterpret_cast<const char*>(mo.data() + at), static_cast<size_t>(length));
    return true;
  };
  for (uint64_t i = 0; i < count; ++i) {
    std::string from, to;
    if (!text(originals + i * 8, from) || !text(translations + i * 8, to)) return {};
    // The header (empty original) and plural forms (NUL inside) are not the installer's.
    if (from.empty() || from.find('\0') != std::string::npos || to.empty()) continue;
    out.emplace(std::move(from), std::move(to));
  }
  return out;
}

}  // namespace

std::string UserLanguage() {
  std::string lang = Env("LC_ALL");
  if (lang.empty()) lang = Env("LC_MESSAGES");
  if (lang.empty()) lang = Env("LANG");
  // gettext takes LANGUAGE over the locale, except in the C locale.
  std::string first = Env("LANGUAGE");
  first = first.substr(0, first.find(':'));
  if (!first.empty() && !lang.empty() && lang != "C" && lang != "POSIX") lang = first;
  return lang.empty() ? std::string("C") : lang;
}

void ChooseInstallerLanguage(std::span<const uint8_t> englishCatalogue) {
  Catalogue().clear();
  if (OwnLanguage(UserLanguage())) return;
  Catalogue() = ReadCatalogue(englishCatalogue);
}

const char* Tr(const char* text) {
  const auto& texts = Catalogue();
  if (texts.empty()) return text;
  auto it = texts.find(text);
  return it == texts.end() ? text : it->second.c_str();
}

}  // namespace qav::platform
