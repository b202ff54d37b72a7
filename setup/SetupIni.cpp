// Reading the installer's ini file.
#include "setup/SetupIni.h"

#include <charconv>
#include <filesystem>

#include "platform/common/IniText.h"
#include "platform/installer/TextCodec.h"

namespace qav {

namespace {

// Turns the installer's ini text into a SetupIni and checks names before they are used in paths.
// ToInt falls back on missing, non-numeric or overflowing values, but accepts trailing text, so
// "3x" gives 3.
int ToInt(const std::optional<std::string>& text, int fallback) {
  if (!text) return fallback;
  std::string_view s = *text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  int value = fallback;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  (void)end;
  return ec == std::errc() ? value : fallback;
}

}  // namespace

SetupIni ParseSetupIni(std::string_view text) {
  platform::IniText ini = platform::IniText::Parse(text);
  SetupIni out;
  // Read before the texts, because their conversion to UTF-8 needs it.
  out.codePage = ToInt(ini.Get("Setup", "CodePage"), 950);
  out.diskNumber = ToInt(ini.Get("Setup", "DiskNumber"), 0);
  out.projectName = platform::TextToUtf8(ini.Get("Setup", "ProjectName").value_or(""), out.codePage);
  out.gameTitle = platform::TextToUtf8(ini.Get("Setup", "GameTitle").value_or(""), out.codePage);
  return out;
}

std::string SetupIniPath(const std::string& programPath) {
  return std::filesystem::path(programPath).replace_extension(".ini").string();
}

bool IsSafeComponent(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (char c : name) {
    // The unsigned value keeps UTF-8 bytes from comparing below 0x20. A backslash is refused as
    // well, since it separates the parts of an uninstall key.
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}

}  // namespace qav
