// Ini text parsing and printing.
#include "platform/common/IniText.h"

#include <algorithm>

namespace qav::platform {

namespace {

// Both ends lose spaces and tabs, but '\r' goes from the back alone, which lets Parse split CRLF
// text at '\n'. The result is a view into the caller's text and lasts no longer than that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Maps A-Z by hand, so the locale has no say and bytes above 0x7F come back unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because this form of std::equal takes its length from `a` and would
  // read past the end of a shorter `b`.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

IniText IniText::Parse(std::string_view text) {
  IniText ini;
  IniSection* current = nullptr;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // On a last line without '\n', `end` is npos and npos + 1 wraps to 0, so substr would return
    // the same text and the loop would not end.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // Text after ']' is dropped, and without a ']' the rest of the line is the name: "[ Video ]
      // x" and "[Video" both give "Video".
      std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      current = ini.FindSection(name);
      if (!current) {
        // push_back may move the sections, so `current` has to be taken again from the vector
        // afterwards.
        ini.sections_.push_back({std::string(name), {}});
        current = &ini.sections_.back();
      }
      continue;
    }
    size_t eq = line.find('=');
    // Lines without '=' and entries ahead of the first section header are dropped.
    if (eq == std::string_view::npos || !current) continue;
    std::string_view name = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    // The first occurrence of a name wins, as with the Windows ini reader.
    bool seen = std::any_of(current->entries.begin(), current->entries.end(),
                            [&](const IniEntry& e) { return EqualsIgnoreCase(e.name, name); });
    if (!seen) current->entries.push_back({std::string(name), std::string(value)});
  }
  return ini;
}

// Comments and blank lines are not kept by Parse, so text that is parsed and printed again comes
// back without them.
std::string IniText::Print() const {
  std::string out;
  for (const IniSection& s : sections_) {
    if (!out.empty()) out += '\n';
    out += '[' + s.name + "]\n";
    for (const IniEntry& e : s.entries) out += e.name + '=' + e.value + '\n';
  }
  return out;
}

IniSection* IniText::FindSection(std::string_view section) {
  for (IniSection& s : sections_)
    if (EqualsIgnoreCase(s.name, section)) return &s;
  return nullptr;
}

const IniSection* IniText::FindSection(std::string_view section) const {
  for (const IniSection& s : sections_)
    if (EqualsIgnoreCase(s.name, section)) return &s;
  return nullptr;
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view name) const {
  const IniSection* s = FindSection(section);
  if (!s) return std::nullopt;
  for (const IniEntry& e : s->entries)
    if (EqualsIgnoreCase(e.name, name)) return e.value;
  return std::nullopt;
}

void IniText::Set(std::string_view section, std::string_view name, std::string_view value) {
  IniSection* s = FindSection(section);
  if (!s) {
    sections_.push_back({std::string(section), {}});
    s = &sections_.back();
  }
  for (IniEntry& e : s->entries)
    if (EqualsIgnoreCase(e.name, name)) {
      // The entry keeps its place and the spelling of its name; just the value changes.
      e.value = std::string(value);
      return;
    }
  s->entries.push_back({std::string(name), std::string(value)});
}

bool IniText::Erase(std::string_view section, std::string_view name) {
  IniSection* s = FindSection(section);
  if (!s) return false;
  auto it = std::find_if(s->entries.begin(), s->entries.end(),
                         [&](const IniEntry& e) { return EqualsIgnoreCase(e.name, name); });
  if (it == s->entries.end()) return false;
  s->entries.erase(it);
  return true;
}

bool IniText::EraseSection(std::string_view section) {
  auto it = std::find_if(sections_.begin(), sections_.end(),
                         [&](const IniSection& s) { return EqualsIgnoreCase(s.name, section); });
  if (it == sections_.end()) return false;
  sections_.erase(it);
  return true;
}

}  // namespace qav::platform
