// Dump and build of chunk files, driven by the record tables.
#include "tools/qavtool/ChunkJson.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/data/SaveHeader.h"
#include "player/state/SaveSections.h"

namespace qav::tool {
namespace {

using Bytes = std::vector<uint8_t>;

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

Bytes Unhex(const std::string& s) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error("bad hex digit");
  };
  if (s.size() % 2) throw std::runtime_error("hex text of odd length");
  Bytes b(s.size() / 2);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(nibble(s[2 * i]) << 4 | nibble(s[2 * i + 1]));
  return b;
}

Bytes EncodeInt(int32_t v) {
  TWriteStream w;
  WriteCompressedInt(w, v);
  return w.Take();
}

// A compressed integer whose bytes are exactly the writer's; nullopt otherwise.
std::optional<int32_t> ReadCanonicalInt(TReadStream& s) {
  uint64_t start = s.Position();
  int32_t v = ReadCompressedInt(s);
  uint64_t n = s.Position() - start;
  s.Seek(start);
  auto held = s.Read(n);
  Bytes canon = EncodeInt(v);
  if (canon.size() != held.size() || !std::equal(canon.begin(), canon.end(), held.begin())) return std::nullopt;
  return v;
}

// Thrown inside a walk when bytes cannot be shown in readable form; the caller
// keeps the enclosing chunk (or file) raw.
struct NotCanonical {};

int32_t CanonicalInt(TReadStream& s) {
  auto v = ReadCanonicalInt(s);
  if (!v) throw NotCanonical{};
  return *v;
}

// What a file section holds: a record or a catalog.
struct SectionSchema {
  const char* name;
  TCatalogBaseItem* record;
  TCatalog* catalog;
};

class Dumper {
public:
  explicit Dumper(DumpReport& r) : report_(r) {}

  // A chunk list ended by code 0.
  Json Record(TReadStream& s, TCatalogBaseItem& schema, const std::string& where) {
    JsonArray chunks;
    for (;;) {
      if (s.AtLimit()) throw NotCanonical{};  // no closing code 0
      int32_t code = CanonicalInt(s);
      if (code == 0) return chunks;
      uint32_t length = static_cast<uint32_t>(CanonicalInt(s));
      if (length > s.Left()) throw NotCanonical{};
      chunks.push_back(Chunk(code, s.Read(length), schema, where));
    }
  }

  Json Catalog(TReadStream& s, const TCatalog& schema, const std::string& where) {
    uint32_t count = static_cast<uint32_t>(CanonicalInt(s));
    if (count > s.Left()) throw NotCanonical{};
    JsonArray items;
    for (uint32_t i = 0; i < count; ++i) {
      int32_t id = CanonicalInt(s);
      std::unique_ptr<TCatalogItem> item = schema.NewItem(id);
      JsonObject o{{"id", Json(static_cast<int64_t>(id))}};
      o.emplace_back("record", Record(s, *item, where + "[]"));
      items.push_back(std::move(o));
    }
    return items;
  }

  // A file body of sections (code, length, data) up to its end, no closing code 0; each
  // known section holds a record or a catalog.
  template <class Find>
  Json Sections(TReadStream& s, const std::string& file, Find&& find) {
    JsonArray sections;
    while (!s.AtLimit()) {
      int32_t code = CanonicalInt(s);
      uint32_t length = static_cast<uint32_t>(CanonicalInt(s));
      if (length > s.Left()) throw NotCanonical{};
      auto data = s.Read(length);
      JsonObject sec{{"code", Json(static_cast<int64_t>(code))}};
      std::optional<SectionSchema> def = find(code);
      std::optional<Json> v;
      if (def) {
        sec.emplace_back("name", def->name);
        if (def->catalog) v = Whole(data, [&](TReadStream& r) { return Catalog(r, *def->catalog, def->name); });
        else v = Whole(data, [&](TReadStream& r) { return Record(r, *def->record, def->name); });
        if (v) sec.emplace_back(def->catalog ? "catalog" : "record", std::move(*v));
        else report_.keptRaw[def->name]++;
      } else {
        report_.unknownCodes[file + " sections"][code]++;
      }
      if (!v) sec.emplace_back("raw", Hex(data));
      sections.push_back(std::move(sec));
    }
    return sections;
  }

  // A catalog or record that must fill `data` exactly; nullopt when it does not.
  template <class F>
  std::optional<Json> Whole(std::span<const uint8_t> data, F&& walk) {
    try {
      TReadStream s(data);
      Json v = walk(s);
      if (!s.AtLimit()) return std::nullopt;
      return v;
    } catch (const NotCanonical&) {
      return std::nullopt;
    } catch (const EReadError&) {
      return std::nullopt;
    }
  }

  Json Chunk(int32_t code, std::span<const uint8_t> data, TCatalogBaseItem& schema, const std::string& where) {
    JsonObject o{{"code", Json(static_cast<int64_t>(code))}};
    TCatalogVarData d;
    schema.DescribeField(code, d, true);
    if (d.kind == TFieldKind::None) {
      report_.unknownCodes[where][code]++;
      o.emplace_back("raw", Hex(data));
      return o;
    }
    o.emplace_back("name", d.name);
    std::string at = where.empty() ? d.name : where + "." + d.name;
    if (Value(d, data, at, o)) return o;
    report_.keptRaw[at]++;
    o.emplace_back("raw", Hex(data));
    return o;
  }

private:
  // Adds the readable value to `o`; false when the bytes would not come back.
  bool Value(const TCatalogVarData& d, std::span<const uint8_t> data, const std::string& at,
                            JsonObject& o) {
    switch (d.kind) {
      case TFieldKind::Int: {
        int32_t v = 0;
        size_t used = 0;
        if (!ParseCompressedInt(data, v, used) || used != data.size() || EncodeInt(v) != Bytes(data.begin(), data.end()))
          return false;
        return Add(o, "int", static_cast<int64_t>(v));
      }
      case TFieldKind::Bool:
        if (data.size() != 1 || data[0] > 1) return false;
        return Add(o, "bool", data[0] == 1);
      case TFieldKind::Real: {
        if (data.size() != 8) return false;
        double v;
        std::memcpy(&v, data.data(), 8);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        double back = std::strtod(buf, nullptr);
        if (!std::isfinite(v) || std::memcmp(&back, &v, 8) != 0) return false;
        return Add(o, "real", v);
      }
      case TFieldKind::Str: return Add(o, "str", std::string(data.begin(), data.end()));
      case TFieldKind::Bytes:
      case TFieldKind::Blob: return Block(d.hint, data, o);
      case TFieldKind::Item: {
        auto* nested = static_cast<TCatalogBaseItem*>(d.data);
        auto v = Whole(data, [&](TReadStream& s) { return Record(s, *nested, at); });
        return v ? Add(o, "record", std::move(*v)) : false;
      }
      case TFieldKind::Catalog: {
        auto* nested = static_cast<TCatalog*>(d.data);
        auto v = Whole(data, [&](TReadStream& s) { return Catalog(s, *nested, at); });
        return v ? Add(o, "catalog", std::move(*v)) : false;
      }
      case TFieldKind::None: break;
    }
    return false;
  }

  bool Block(TFieldHint hint, std::span<const uint8_t> data, JsonObject& o) {
    Bytes held(data.begin(), data.end());
    if (data.size() == 1 && hint == TFieldHint::None) return Add(o, "byte", Json(static_cast<int64_t>(data[0])));
    switch (hint) {
      case TFieldHint::Words16:
        if (data.size() % 2 == 0) {
          JsonArray a;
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

  static bool Add(JsonObject& o, const char* key, Json v) {
    o.emplace_back(key, std::move(v));
    return true;
  }

  DumpReport& report_;
};

// ---- build ----

const Json& Need(const Json& o, const char* key) {
  const Json* v = o.Get(key);
  if (!v) throw std::runtime_error(std::string("\"") + key + "\" missing");
  return *v;
}

int32_t ToInt32(const Json& j) {
  int64_t v = j.Int();
  if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX)) throw std::runtime_error("integer out of range");
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

Bytes BuildRecord(const Json& chunks);

Bytes BuildCatalog(const Json& items) {
  TWriteStream w;
  WriteCompressedInt(w, static_cast<int32_t>(items.Array().size()));
  for (const auto& item : items.Array()) {
    WriteCompressedInt(w, ToInt32(Need(item, "id")));
    w.Write(BuildRecord(Need(item, "record")));
  }
  return w.Take();
}

// The data of one chunk from whichever value key it holds.
Bytes BuildValue(const Json& c) {
  if (const Json* v = c.Get("raw")) return Unhex(v->String());
  if (const Json* v = c.Get("hex")) return Unhex(v->String());
  if (const Json* v = c.Get("int")) return EncodeInt(ToInt32(*v));
  if (const Json* v = c.Get("byte")) {
    int64_t b = v->Int();
    if (b < 0 || b > 255) throw std::runtime_error("byte out of range");
    return Bytes{static_cast<uint8_t>(b)};
  }
  if (const Json* v = c.Get("bool")) return Bytes{static_cast<uint8_t>(v->Bool() ? 1 : 0)};
  if (const Json* v = c.Get("real")) {
    double d = v->Number();
    Bytes b(8);
    std::memcpy(b.data(), &d, 8);
    return b;
  }
  if (const Json* v = c.Get("str")) return Bytes(v->String().begin(), v->String().end());
  if (const Json* v = c.Get("words")) {
    Bytes b;
    for (const auto& e : v->Array()) {
      int64_t w = e.Int();
      if (w < 0 || w > 65535) throw std::runtime_error("16-bit value out of range");
      b.push_back(static_cast<uint8_t>(w & 0xFF));
      b.push_back(static_cast<uint8_t>(w >> 8));
    }
    return b;
  }
  if (const Json* v = c.Get("ints")) {
    Bytes b;
    for (const auto& e : v->Array()) {
      int32_t i = ToInt32(e);
      uint8_t q[4];
      std::memcpy(q, &i, 4);
      b.insert(b.end(), q, q + 4);
    }
    return b;
  }
  if (const Json* v = c.Get("script")) {
    TLcfEventScriptList list;
    for (const auto& l : v->Array()) {
      const auto& a = l.Array();
      if (a.size() != 4) throw std::runtime_error("a script line is [code, indent, text, [parameters]]");
      TLcfEventScriptLine line;
      line.code = ToInt32(a[0]);
      line.indent = ToInt32(a[1]);
      line.text = a[2].String();
      for (const auto& p : a[3].Array()) line.params.push_back(ToInt32(p));
      list.lines.push_back(std::move(line));
    }
    return EncodeEventScript(list);
  }
  if (const Json* v = c.Get("route")) {
    std::vector<TLcfMoveRouteItem> route;
    for (const auto& e : v->Array()) {
      const auto& a = e.Array();
      if (a.empty()) throw std::runtime_error("an empty move command");
      TLcfMoveRouteItem m;
      m.code = ToInt32(a[0]);
      auto at = [&](size_t i) -> const Json& {
        if (i >= a.size()) throw std::runtime_error("a move command lacks parameters");
        return a[i];
      };
      if (m.code == kMoveSwitchOn || m.code == kMoveSwitchOff) m.switchId = ToInt32(at(1));
      if (m.code == kMoveChangeGraphic) m.name = at(1).String(), m.index = ToInt32(at(2));
      if (m.code == kMovePlaySound)
        m.name = at(1).String(), m.volume = ToInt32(at(2)), m.tempo = ToInt32(at(3)), m.balance = ToInt32(at(4));
      route.push_back(std::move(m));
    }
    return EncodeMoveRoute(route);
  }
  if (const Json* v = c.Get("record")) return BuildRecord(*v);
  if (const Json* v = c.Get("catalog")) return BuildCatalog(*v);
  throw std::runtime_error("a chunk without a value");
}

void WriteChunk(TWriteStream& w, int32_t code, const Bytes& data) {
  WriteCompressedInt(w, code);
  WriteCompressedInt(w, static_cast<int32_t>(data.size()));
  w.Write(data);
}

Bytes BuildRecord(const Json& chunks) {
  TWriteStream w;
  for (const auto& c : chunks.Array()) WriteChunk(w, ToInt32(Need(c, "code")), BuildValue(c));
  w.WriteByte(0);
  return w.Take();
}

}  // namespace

Json DumpDataFile(std::span<const uint8_t> bytes, DumpReport& report) {
  TReadStream s(bytes);
  std::string signature;
  try {
    signature = ReadCompressedString(s);
  } catch (const EReadError&) {
    throw std::runtime_error("not a database, map tree, map or save file");
  }
  JsonObject top;
  const char* kind = signature == kDataBaseSignature ? "database"
                     : signature == kMapTreeSignature ? "mapTree"
                     : signature == kMapUnitSignature ? "map"
                     : signature == kSaveDataSignature ? "save"
                                                       : nullptr;
  if (!kind) throw std::runtime_error("not a database, map tree, map or save file");
  top.emplace_back("file", kind);
  top.emplace_back("signature", signature);
  uint64_t bodyStart = s.Position();
  {
    TWriteStream canon;
    WriteCompressedString(canon, signature);
    if (canon.Size() != bodyStart) throw std::runtime_error("the signature is not in the usual form");
  }
  Dumper dumper(report);
  bool complete = false;
  try {
    if (std::string(kind) == "database") {
      auto db = std::make_unique<TLcfDataBase>();
      top.emplace_back("sections", dumper.Sections(s, "database", [&](int32_t code) -> std::optional<SectionSchema> {
        const TDataBaseSection* def = db->FindSection(code);
        if (!def) return std::nullopt;
        return SectionSchema{def->name, def->record, def->catalog};
      }));
    } else if (std::string(kind) == "save") {
      auto schema = std::make_unique<TSaveSchema>();
      top.emplace_back("sections", dumper.Sections(s, "save", [&](int32_t code) -> std::optional<SectionSchema> {
        const TSaveSection* def = schema->Find(code);
        if (!def) return std::nullopt;
        return SectionSchema{def->name, def->record, def->catalog};
      }));
    } else if (std::string(kind) == "mapTree") {
      auto tree = std::make_unique<TLcfMapTree>();
      top.emplace_back("maps", dumper.Catalog(s, *tree, "maps"));
      uint32_t n = static_cast<uint32_t>(CanonicalInt(s));
      if (n > s.Left()) throw NotCanonical{};
      JsonArray order;
      for (uint32_t i = 0; i < n; ++i) order.push_back(Json(static_cast<int64_t>(CanonicalInt(s))));
      top.emplace_back("treeOrder", std::move(order));
      top.emplace_back("selectedMap", Json(static_cast<int64_t>(CanonicalInt(s))));
      top.emplace_back("startPositions", dumper.Record(s, tree->startPositions, "startPositions"));
    } else {
      auto map = std::make_unique<TLcfMap>();
      top.emplace_back("record", dumper.Record(s, *map, "map"));
    }
    if (!s.AtLimit()) top.emplace_back("trailing", Hex(s.Read(s.Left())));
    complete = true;
  } catch (const NotCanonical&) {
  } catch (const EReadError&) {
  }
  if (complete) return top;
  // Something the readable form cannot carry: keep everything after the signature.
  report.keptRaw["whole file"]++;
  JsonObject raw{{"file", kind}, {"signature", signature}};
  raw.emplace_back("raw", Hex(bytes.subspan(bodyStart)));
  return raw;
}

std::vector<uint8_t> BuildDataFile(const Json& json) {
  const std::string& kind = Need(json, "file").String();
  // The file kind decides the signature: a file with another one is nothing the player
  // (or the dump) reads.
  const char* expected = kind == "database" ? kDataBaseSignature
                         : kind == "mapTree" ? kMapTreeSignature
                         : kind == "map"     ? kMapUnitSignature
                         : kind == "save"    ? kSaveDataSignature
                                             : nullptr;
  if (!expected) throw std::runtime_error("\"file\" must be database, mapTree, map or save");
  const std::string& signature = Need(json, "signature").String();
  if (signature != expected) throw std::runtime_error("the signature of a " + kind + " file is " + expected);
  TWriteStream w;
  WriteCompressedString(w, signature);
  if (const Json* raw = json.Get("raw")) {
    w.Write(Unhex(raw->String()));
    return w.Take();
  }
  if (kind == "database" || kind == "save") {
    for (const auto& sec : Need(json, "sections").Array()) WriteChunk(w, ToInt32(Need(sec, "code")), BuildValue(sec));
  } else if (kind == "mapTree") {
    w.Write(BuildCatalog(Need(json, "maps")));
    const auto& order = Need(json, "treeOrder").Array();
    WriteCompressedInt(w, static_cast<int32_t>(order.size()));
    for (const auto& id : order) WriteCompressedInt(w, ToInt32(id));
    WriteCompressedInt(w, ToInt32(Need(json, "selectedMap")));
    w.Write(BuildRecord(Need(json, "startPositions")));
  } else if (kind == "map") {
    w.Write(BuildRecord(Need(json, "record")));
  } else {
    throw std::runtime_error("\"file\" must be database, mapTree, map or save");
  }
  if (const Json* t = json.Get("trailing")) w.Write(Unhex(t->String()));
  return w.Take();
}

}  // namespace qav::tool
