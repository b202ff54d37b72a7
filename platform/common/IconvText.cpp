// Code-page text to UTF-8 through glibc iconv; one converter per code page, kept open.
#include <iconv.h>

#include <cerrno>
#include <map>

#include "platform/TextConvert.h"

namespace qav::platform {

namespace {

class Converters {
public:
  ~Converters() {
    for (auto& [cp, cd] : open_) iconv_close(cd);
  }
  // Null when the code page is unknown or the system cannot convert it. A negative
  // code page asks for the converter from UTF-8 into that code page.
  iconv_t* Get(int codePage) {
    auto it = open_.find(codePage);
    if (it != open_.end()) return &it->second;
    const char* name = CodePageCharset(codePage < 0 ? -codePage : codePage);
    if (!name) return nullptr;
    iconv_t cd = codePage < 0 ? iconv_open(name, "UTF-8") : iconv_open("UTF-8", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return &open_.emplace(codePage, cd).first->second;
  }

private:
  std::map<int, iconv_t> open_;
};

Converters& Open() {
  static Converters converters;
  return converters;
}

// Converts as much as converts; stops at the first byte sequence that does not,
// leaving `in`/`inLeft` there. False on any other failure.
bool ConvertRun(iconv_t cd, char*& in, size_t& inLeft, std::string& out) {
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    return false;  // EILSEQ or EINVAL: an invalid or incomplete sequence
  }
  return true;
}

}  // namespace

const char* CodePageCharset(int codePage) {
  switch (codePage) {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    default: return nullptr;
  }
}

std::optional<std::string> CodePageToUtf8(std::string_view text, int codePage) {
  iconv_t* cd = Open().Get(codePage);
  if (!cd) return std::nullopt;
  iconv(*cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  out.reserve(text.size());
  std::string copy(text);  // iconv takes a non-const input pointer
  char* in = copy.data();
  size_t inLeft = copy.size();
  if (!ConvertRun(*cd, in, inLeft, out)) return std::nullopt;
  return out;
}

std::optional<std::string> Utf8ToCodePage(std::string_view text, int codePage) {
  iconv_t* cd = Open().Get(-codePage);
  if (!cd) return std::nullopt;
  iconv(*cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  std::string copy(text);
  char* in = copy.data();
  size_t inLeft = copy.size();
  if (!ConvertRun(*cd, in, inLeft, out)) return std::nullopt;
  return out;
}

std::string CodePageToUtf8Lossy(std::string_view text, int codePage) {
  iconv_t* cd = Open().Get(codePage);
  std::string out;
  if (!cd) {
    for (char c : text) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : std::string("\xEF\xBF\xBD");
    return out;
  }
  iconv(*cd, nullptr, nullptr, nullptr, nullptr);
  std::string copy(text);
  char* in = copy.data();
  size_t inLeft = copy.size();
  while (!ConvertRun(*cd, in, inLeft, out)) {
    out += "\xEF\xBF\xBD";
    ++in;
    --inLeft;
    iconv(*cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace qav::platform
