// Block encoding of event command lists.
#include "player/data/LD_EventScript.h"

#include "player/data/StreamUtils.h"

namespace qav {

namespace {

// A compressed integer from [p, end) (as ReadCompressedInt reads it); null when it does
// not end within.
inline const uint8_t* ParseInt(const uint8_t* p, const uint8_t* end, int32_t& out) {
  uint32_t v = 0;
  while (p < end) {
    const uint8_t b = *p++;
    v = (v << 7) | (b & 0x7Fu);
    if ((b & 0x80u) == 0) {
      out = static_cast<int32_t>(v);
      return p;
    }
  }
  return nullptr;
}

}  // namespace

void DecodeEventScript(std::span<const uint8_t> block, TLcfEventScriptList& out) {
  out.lines.clear();
  out.lines.reserve(block.size() / 8);
  const uint8_t* const begin = block.data();
  const uint8_t* const end = begin + block.size();
  const uint8_t* p = begin;
  // Every read is bounded by the block's end; a line cut short raises at its position.
  auto need = [&](const uint8_t* next) {
    if (!next) throw EReadError(kStreamReadError, static_cast<uint64_t>(end - begin));
    return next;
  };
  while (p < end) {
    TLcfEventScriptLine& line = out.lines.emplace_back();
    p = need(ParseInt(p, end, line.code));
    p = need(ParseInt(p, end, line.indent));
    int32_t length = 0;
    p = need(ParseInt(p, end, length));
    if (static_cast<uint32_t>(length) > static_cast<size_t>(end - p))
      throw EReadError(kStreamReadError, static_cast<uint64_t>(p - begin));
    line.text.assign(reinterpret_cast<const char*>(p), static_cast<uint32_t>(length));
    p += static_cast<uint32_t>(length);
    int32_t count = 0;
    p = need(ParseInt(p, end, count));
    // Every parameter takes at least one byte.
    const uint32_t n = static_cast<uint32_t>(count);
    if (n > static_cast<size_t>(end - p)) throw EReadError(kStreamReadError, static_cast<uint64_t>(p - begin));
    line.params.resize(n);
    for (int32_t& v : line.params) p = need(ParseInt(p, end, v));
  }
}

std::vector<uint8_t> EncodeEventScript(const TLcfEventScriptList& list) {
  TWriteStream w;
  for (const auto& line : list.lines) {
    WriteCompressedInt(w, line.code);
    WriteCompressedInt(w, line.indent);
    WriteCompressedString(w, line.text);
    WriteCompressedInt(w, static_cast<int32_t>(line.params.size()));
    for (int32_t p : line.params) WriteCompressedInt(w, p);
  }
  return w.Take();
}

}  // namespace qav
