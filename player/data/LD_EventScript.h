// Event command lists: lines of code, indent, text and integer parameters, and
// their block encoding.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/data/EventParams.h"

namespace qav {

struct TLcfEventScriptLine {
  int32_t code = 0;
  int32_t indent = 0;
  std::string text;
  TLcfEventParams params;

  size_t ParamCount() const { return params.size(); }
  // 0 at or beyond the count.
  int32_t Param(size_t i) const { return i < params.size() ? params[i] : 0; }
  // Does nothing at or beyond the count.
  void SetParam(size_t i, int32_t v) {
    if (i < params.size()) params[i] = v;
  }
  bool operator==(const TLcfEventScriptLine&) const = default;
};

// The decoded command list of a page or common event.
class TLcfEventScriptList {
public:
  size_t Count() const { return lines.size(); }
  const TLcfEventScriptLine* Line(size_t i) const { return i < lines.size() ? &lines[i] : nullptr; }

  std::vector<TLcfEventScriptLine> lines;
};

// Block encoding: lines one after another, each code, indent, text, parameter
// count and parameters as compressed integers and strings; no count, no terminator.
// A block that ends inside a line raises EReadError.
void DecodeEventScript(std::span<const uint8_t> block, TLcfEventScriptList& out);
std::vector<uint8_t> EncodeEventScript(const TLcfEventScriptList& list);

}  // namespace qav
