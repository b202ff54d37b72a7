// Block encoding of event command lists.
#include "player/data/LD_EventScript.h"

#include "player/data/StreamUtils.h"

namespace qav {

void DecodeEventScript(std::span<const uint8_t> block, TLcfEventScriptList& out) {
  out.lines.clear();
  out.lines.reserve(block.size() / 8);
  TReadStream s(block);
  while (!s.AtLimit()) {
    TLcfEventScriptLine& line = out.lines.emplace_back();
    line.code = ReadCompressedInt(s);
    line.indent = ReadCompressedInt(s);
    uint32_t length = static_cast<uint32_t>(ReadCompressedInt(s));
    auto text = s.Read(length);
    line.text.assign(reinterpret_cast<const char*>(text.data()), text.size());
    uint32_t n = static_cast<uint32_t>(ReadCompressedInt(s));
    // Every parameter takes at least one byte.
    if (n > s.Left()) throw EReadError(kStreamReadError, s.Position());
    line.params.resize(n);
    for (auto& p : line.params) p = ReadCompressedInt(s);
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
