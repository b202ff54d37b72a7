// Code-page text to UTF-8 through iconv.
#include "platform/installer/TextCodec.h"

#include <iconv.h>

#include <cstdio>
#include <vector>

namespace qav::platform {

// Decodes a byte string for display: text that passes the UTF-8 structure check is copied
// unchanged, and other text goes through iconv piece by piece, with a hex escape standing in for a
// byte iconv stops at.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    // Lead bytes 0xC0 and 0xC1 could only spell ASCII in two bytes, as C0 80 would for NUL.
    if (n == 2 && c < 0xC2) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

std::string TextToUtf8(std::string_view text, int codePage) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string name = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  std::string out;
  auto escape = [&out](unsigned char b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
  };
  // Without a converter for this code page the ASCII part stays readable; 0xA4 becomes the four
  // characters \xA4.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (char c : text) {
      if (static_cast<unsigned char>(c) < 0x80) out.push_back(c);
      else escape(static_cast<unsigned char>(c));
    }
    return out;
  }
  std::string in(text);
  char* src = in.data();
  size_t left = in.size();
  std::vector<char> buf(4 * in.size() + 16);
  while (left > 0) {
    char* dst = buf.data();
    size_t room = buf.size();
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf.data(), static_cast<size_t>(dst - buf.data()));
    // iconv has moved src to the byte it stopped at, so skipping that one guarantees progress.
    if (r == static_cast<size_t>(-1) && left > 0) {
      escape(static_cast<unsigned char>(*src));
      ++src;
      --left;
      // Returns the converter to its initial shift state before the next piece.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace qav::platform
