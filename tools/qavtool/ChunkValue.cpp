// Chunk data in readable form, for the dump.
#include "tools/qavtool/ChunkValue.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "player/data/LD_EventScript.h"
#include "player/data/LD_MoveRoute.h"

// GCC 12 takes the JSON values moved out of temporaries here (std::variant inside
// std::vector) for uninitialized when it inlines the moves; the warning is false.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace qav::tool {

using Bytes = std::vector<uint8_t>;

// Turns the raw bytes of a chunk into one JSON member for the dump, choosing the form by the
// field's kind and, for blocks, by its hint. AddReadableValue handles the single values and hands
// blocks to AddBlockValue. Integers, scripts and move routes are decoded, encoded again and
// compared with the input, so their forms are used only when they stand for exactly those bytes. A
// single value that fails its test gives false and adds nothing, while a block falls back to hex
// text.
std::string Hex(std::span<const uint8_t> b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(b.size() * 2);
  for (uint8_t c : b) {
    s.push_back(digits[c >> 4]);
    s.push_back(digits[c & 15]);
  }
  return s;
}

Bytes EncodeInt(int32_t v) {
  TWriteStream w;
  WriteCompressedInt(w, v);
  return w.Take();
}

namespace {

// The result is always true, so a case can add its member and report success in one return. The
// key is appended without a look for an equal one already in the object.
bool Add(JsonObject& o, const char* key, Json&& v) {
  o.emplace_back(key, std::move(v));
  return true;
}


}  // namespace

bool AddReadableValue(const TCatalogVarData& d, std::span<const uint8_t> data, JsonObject& o) {
  switch (d.kind) {
    case TFieldKind::Int: {
      int32_t v = 0;
      size_t used = 0;
      // Parsing alone is not enough: the number must use up all the bytes and also encode to the
      // same ones, or a rebuilt file could differ.
      if (!ParseCompressedInt(data, v, used) || used != data.size() || EncodeInt(v) != Bytes(data.begin(), data.end()))
        return false;
      return Add(o, "int", static_cast<int64_t>(v));
    }
    case TFieldKind::Bool:
      // A byte such as 2 is refused, because the JSON value true would not tell it from 1.
      if (data.size() != 1 || data[0] > 1) return false;
      return Add(o, "bool", data[0] == 1);
    case TFieldKind::Real: {
      if (data.size() != 8) return false;
      double v;
      std::memcpy(&v, data.data(), 8);
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", v);
      double back = std::strtod(buf, nullptr);
      // 17 significant digits restore any finite double. The bits are compared, not the values, so
      // that -0.0 does not pass for 0.0. JSON has no number for infinities and NaN.
      if (!std::isfinite(v) || std::memcmp(&back, &v, 8) != 0) return false;
      return Add(o, "real", v);
    }
    case TFieldKind::Str: return Add(o, "str", std::string(data.begin(), data.end()));
    case TFieldKind::Bytes:
    case TFieldKind::Blob: return AddBlockValue(d.hint, data, o);
    case TFieldKind::Item:
    case TFieldKind::Catalog:
    case TFieldKind::None: break;
  }
  return false;
}

bool AddBlockValue(TFieldHint hint, std::span<const uint8_t> data, JsonObject& o) {
  Bytes held(data.begin(), data.end());
  // A lone byte with a hint is not caught here: under Words16 its odd size sends it on to hex.
  if (data.size() == 1 && hint == TFieldHint::None) return Add(o, "byte", Json(static_cast<int64_t>(data[0])));
  switch (hint) {
    case TFieldHint::Words16:
      if (data.size() % 2 == 0) {
        JsonArray a;
        // The low byte comes first: bytes 34 12 give 0x1234, shown as 4660. An empty block passes
        // the size test and gives an empty array.
        for (size_t i = 0; i < data.size(); i += 2) a.push_back(Json(data[i] | data[i + 1] << 8));
        return Add(o, "words", std::move(a));
      }
      break;
    case TFieldHint::Ints32:
      if (data.size() % 4 == 0) {
        JsonArray a;
        for (size_t i = 0; i < data.size(); i += 4) {
          int32_t v;
          std::memcpy(&v, data.data() + i, 4);
          a.push_back(Json(static_cast<int64_t>(v)));
        }
        return Add(o, "ints", std::move(a));
      }
      break;
    case TFieldHint::EventScript:
      try {
        TLcfEventScriptList list;
        DecodeEventScript(data, list);
        // A script that encodes differently leaves through the break below and is shown as hex,
        // just as one that cannot be read.
        if (EncodeEventScript(list) == held) {
          JsonArray lines;
          for (const auto& l : list.lines) {
            JsonArray params;
            for (int32_t p : l.params) params.push_back(Json(static_cast<int64_t>(p)));
            lines.push_back(JsonArray{Json(static_cast<int64_t>(l.code)), Json(static_cast<int64_t>(l.indent)),
                                      Json(l.text), Json(std::move(params))});
          }
          return Add(o, "script", std::move(lines));
        }
      } catch (const EReadError&) {
      }
      break;
    case TFieldHint::MoveRoute:
      try {
        std::vector<TLcfMoveRouteItem> route;
        DecodeMoveRoute(data, route);
        if (EncodeMoveRoute(route) == held) {
          JsonArray cmds;
          for (const auto& m : route) {
            JsonArray c{Json(static_cast<int64_t>(m.code))};
            // The length of an entry depends on its code: switch commands add an id, graphic
            // changes a name and index, sounds a name and three numbers, and other commands stand
            // alone.
            if (m.code == kMoveSwitchOn || m.code == kMoveSwitchOff) c.push_back(Json(static_cast<int64_t>(m.switchId)));
            if (m.code == kMoveChangeGraphic) c.insert(c.end(), {Json(m.name), Json(static_cast<int64_t>(m.index))});
            if (m.code == kMovePlaySound)
              c.insert(c.end(), {Json(m.name), Json(static_cast<int64_t>(m.volume)),
                                 Json(static_cast<int64_t>(m.tempo)), Json(static_cast<int64_t>(m.balance))});
            cmds.push_back(std::move(c));
          }
          return Add(o, "route", std::move(cmds));
        }
      } catch (const EReadError&) {
      }
      break;
    case TFieldHint::None: break;
  }
  return Add(o, "hex", Hex(data));
}

}  // namespace qav::tool
