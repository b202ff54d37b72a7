// The play log file and the asset policy flag.
#include "player/core/PlayLog.h"

#include <cstdio>
#include <memory>

namespace qav {

namespace {

struct TLogState {
  // The deleter closes the file whenever it is replaced or reset, and at normal program exit.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
  int64_t frame = 0;
  bool strict = false;
};

TLogState& State() {
  static TLogState state;
  return state;
}

// Length of the valid UTF-8 sequence at `s[i]`, or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = static_cast<uint8_t>(s[i]);
  size_t n = 0;
  uint32_t cp = 0;
  if (b < 0x80) return 1;
  // Leads C0 and C1 are left out because they could only begin overlong forms, so two-byte
  // sequences need no range check at the end.
  if (b >= 0xC2 && b <= 0xDF) n = 2, cp = b & 0x1F;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, cp = b & 0x0F;
  else if (b >= 0xF0 && b <= 0xF4) n = 4, cp = b & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<uint8_t>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // The longer forms can still be overlong, surrogates or too large: E0 80 80 decodes to 0, below
  // 0x800, and F4 90 80 80 to 0x110000, so both are refused.
  if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return n;
}

}  // namespace

std::string JsonString(std::string_view bytes) {
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    const size_t n = Utf8Length(bytes, i);
    // Whole multi-byte characters are copied as they are. ASCII (length 1) and bad bytes (length
    // 0) go on below, one byte at a time.
    if (n > 1) {
      out.append(bytes.substr(i, n));
      i += n;
      continue;
    }
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out += buf;
    }
    ++i;
  }
  out += '"';
  return out;
}

bool OpenPlayLog(const std::string& path, std::string* error) {
  // Binary mode keeps each line end a single '\n' on every platform. If opening fails, a log that
  // was already open stays in use.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "Cannot write the play log \"" + path + "\"";
    return false;
  }
  State().file.reset(f);
  return true;
}

void ClosePlayLog() { State().file.reset(); }

bool PlayLogOpen() { return State().file != nullptr; }

void SetPlayLogFrame(int64_t frame) { State().frame = frame; }
int64_t PlayLogFrame() { return State().frame; }

void LogEvent(std::string_view event, std::initializer_list<TLogField> fields) {
  TLogState& s = State();
  // Leaves before any text is built, so logging costs little when no log is open.
  if (!s.file) return;
  std::string line = "{\"frame\":";
  line += std::to_string(s.frame);
  line += ",\"event\":";
  line += JsonString(event);
  for (const TLogField& f : fields) {
    line += ',';
    line += JsonString(f.name);
    line += ':';
    if (const auto* text = std::get_if<std::string_view>(&f.value)) {
      line += JsonString(*text);
    } else if (const auto* list = std::get_if<std::span<const int32_t>>(&f.value)) {
      line += '[';
      // The comma goes before every item but the first: 3 and 5 give [3,5], and an empty list
      // gives [].
      for (size_t i = 0; i < list->size(); ++i) {
        if (i) line += ',';
        line += std::to_string((*list)[i]);
      }
      line += ']';
    } else {
      // Text and lists were handled above, so the number is the one alternative left and std::get
      // cannot throw here.
      line += std::to_string(std::get<int64_t>(f.value));
    }
  }
  line += "}\n";
  std::fwrite(line.data(), 1, line.size(), s.file.get());
  std::fflush(s.file.get());
}

bool StrictAssets() { return State().strict; }
void SetStrictAssets(bool strict) { State().strict = strict; }

}  // namespace qav
