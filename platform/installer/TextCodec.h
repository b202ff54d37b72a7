// Code-page text to UTF-8 for the installer's dialogs, desktop entries and messages.
#pragma once
#include <string>
#include <string_view>

namespace qav::platform {

bool IsValidUtf8(std::string_view text);

// Text that is already valid UTF-8 is returned as it is; otherwise it is converted from
// `codePage` (950, 936, 932, 949, 1252). Bytes that do not convert become "\xNN".
std::string TextToUtf8(std::string_view text, int codePage);

}  // namespace qav::platform
