// Whole-text conversion from a game's code page to UTF-8 (the iconv back end lives in platform/common).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qav::platform {

// The iconv name of a code page the player knows ("CP950", "CP1252", ...), or null.
const char* CodePageCharset(int codePage);

// `text` converted from `codePage` to UTF-8; nullopt when a byte sequence is not a
// character of the code page (a lead byte without its trail included) or the code
// page is unknown.
std::optional<std::string> CodePageToUtf8(std::string_view text, int codePage);

// The same, never failing: a byte that does not convert becomes U+FFFD. For texts
// shown to the user (terminal, window title, message boxes).
std::string CodePageToUtf8Lossy(std::string_view text, int codePage);

// UTF-8 text in the code page; nullopt when a character has no form there.
std::optional<std::string> Utf8ToCodePage(std::string_view text, int codePage);

}  // namespace qav::platform
