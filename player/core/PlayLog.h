// The play log and the asset policy: what a run did, one JSON object per line, and
// whether a missing or unusual asset is an error (strict) or a warning the game plays past.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace qav {

// One field of a log line: a name and a text, a number or a list of numbers. Texts are
// written as JSON strings (bytes that are not valid UTF-8 are escaped as \u00XX, so
// nothing is lost), lists as arrays.
struct TLogField {
  std::string_view name;
  std::variant<std::string_view, int64_t, std::span<const int32_t>> value;
  TLogField(std::string_view n, std::span<const int32_t> v) : name(n), value(v) {}
  TLogField(std::string_view n, std::string_view v) : name(n), value(v) {}
  TLogField(std::string_view n, const std::string& v) : name(n), value(std::string_view(v)) {}
  TLogField(std::string_view n, const char* v) : name(n), value(std::string_view(v)) {}
  template <typename T>
    requires std::is_integral_v<T>
  TLogField(std::string_view n, T v) : name(n), value(static_cast<int64_t>(v)) {}
};

// Opens (truncates) the log file; false with `error` filled when it cannot be written.
// Without an open log, LogEvent does nothing.
bool OpenPlayLog(const std::string& path, std::string* error = nullptr);
void ClosePlayLog();
bool PlayLogOpen();

// The frame number written with every line (the frame loop sets it once a frame).
void SetPlayLogFrame(int64_t frame);
int64_t PlayLogFrame();

// Writes {"frame":N,"event":"<event>",<fields>...} and a newline, flushed at once so a
// run that ends abruptly keeps every line written so far.
void LogEvent(std::string_view event, std::initializer_list<TLogField> fields = {});

// The JSON form of a byte string (with its quotes), as the log writes it.
std::string JsonString(std::string_view bytes);

// Strict assets: a missing or unsupported asset is the error its reader names. Off by
// default: such an asset is warned about once and the game goes on without it.
bool StrictAssets();
void SetStrictAssets(bool strict);

}  // namespace qav
