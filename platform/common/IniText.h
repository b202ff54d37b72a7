// Ini text: parse and print the "[section]" / "name=value" files that games,
// installers and the settings store use. Pure text, no file access.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qav::platform {

struct IniEntry {
  std::string name;
  std::string value;
};

struct IniSection {
  std::string name;
  std::vector<IniEntry> entries;
};

// Sections and names compare without regard to ASCII case, as the Windows ini
// functions do; values are kept byte for byte (no code-page conversion).
class IniText {
public:
  static IniText Parse(std::string_view text);
  std::string Print() const;

  std::optional<std::string> Get(std::string_view section, std::string_view name) const;
  void Set(std::string_view section, std::string_view name, std::string_view value);
  bool Erase(std::string_view section, std::string_view name);
  bool EraseSection(std::string_view section);
  const std::vector<IniSection>& Sections() const { return sections_; }

private:
  IniSection* FindSection(std::string_view section);
  const IniSection* FindSection(std::string_view section) const;
  std::vector<IniSection> sections_;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace qav::platform
