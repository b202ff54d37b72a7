// Dump and build of chunk files, driven by the record tables.
#include "tools/qavtool/ChunkJson.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/data/SaveHeader.h"
#include "player/state/SaveSections.h"
#include "tools/qavtool/ChunkValue.h"

namespace qav::tool {
namespace {

using Bytes = std::vector<uint8_t>;

// Two digits make one byte, high half first, in either letter case: "0aFF" gives 10 and 255, and
// an empty text gives no bytes. The odd length is refused before the loop, so the second digit of
// a pair is there to read.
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

// A compressed integer whose bytes are exactly the writer's; nullopt otherwise.
std::optional<int32_t> ReadCanonicalInt(TReadStream& s) {
  // The integer is decoded once to learn its value and length, then the stream goes back to fetch
  // the same bytes for the comparison. Reading them again leaves the position just after the
  // integer, as a plain read would.
  uint64_t start = s.Position();
  int32_t v = ReadCompressedInt(s);
  uint64_t n = s.Position() - start;
  s.Seek(start);
  auto held = s.Read(n);
  Bytes canon = EncodeInt(v);
  // The sizes are compared first because std::equal walks the whole of canon and would run past a
  // shorter held.
  if (canon.size() != held.size() || !std::equal(canon.begin(), canon.end(), held.begin())) return std::nullopt;
  return v;
}

// Thrown inside a walk when bytes cannot be shown in readable form; the caller
// keeps the enclosing chunk (or file) raw.
struct NotCanonical {};

// For walks that cannot go on after an unusual integer: the exception leaves all nested frame
// checks at once and ends in WholeFrame or in the top-level check of DumpDataFile.
int32_t CanonicalInt(TReadStream& s) {
  auto v = ReadCanonicalInt(s);
  if (!v) throw NotCanonical{};
  return *v;
}

// What a file section holds: a record or a catalog.
struct SectionSchema {
  const char* name;
  // Sections uses the catalog when it is set and otherwise dereferences the record, so one of the
  // two must be non-null. Neither is owned here.
  TCatalogBaseItem* record;
  TCatalog* catalog;
};

// Whether bytes hold a chunk structure in exactly the writer's form, looked at one level
// deep: the chunk headers of a record (not the chunks' data) and the items of a catalog.
// A chunk's data is looked at when that chunk is dumped; a chunk whose data is not in the
// usual form is kept raw without spoiling the level above.
bool RecordFrame(TReadStream& s) {
  for (;;) {
    if (s.AtLimit()) return false;  // no closing code 0
    if (CanonicalInt(s) == 0) return true;
    // A negative length turns into a huge unsigned one (-1 becomes 4294967295), so the single
    // comparison with the bytes left refuses it too.
    uint32_t length = static_cast<uint32_t>(CanonicalInt(s));
    if (length > s.Left()) return false;
    s.Skip(length);
  }
}

bool CatalogFrame(TReadStream& s) {
  uint32_t count = static_cast<uint32_t>(CanonicalInt(s));
  // An item takes at least one byte, so a count above the bytes left cannot be true. This also
  // stops a negative count, and keeps the loop from starting on a nonsense number.
  if (count > s.Left()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    // Only the form of the id matters here; its value is read again when the catalog is dumped.
    CanonicalInt(s);
    if (!RecordFrame(s)) return false;
  }
  return true;
}

// A record or catalog filling `data` exactly.
bool WholeFrame(std::span<const uint8_t> data, bool catalog) {
  try {
    TReadStream s(data);
    bool ok = catalog ? CatalogFrame(s) : RecordFrame(s);
    // Bytes after the closing code would have no place in the JSON, so they fail the check: the
    // data 0 passes as an empty record, while 0 5 does not and is kept raw.
    return ok && s.AtLimit();
  } catch (const NotCanonical&) {
    return false;
  } catch (const EReadError&) {
    return false;
  }
}

// A record or catalog in the usual form holds nothing when its data is the single byte 0
// (code 0, or a count of 0): it is written on one line as [].
bool EmptyAhead(const TReadStream& s) { return s.Left() >= 1 && *s.Here() == 0; }

// Writes the JSON of chunk structures whose framing has been checked.
class Dumper {
public:
  // Only references are kept, so the writer and the report must outlive the dumper.
  Dumper(JsonStreamWriter& out, DumpReport& r) : out_(out), report_(r) {}

  // A chunk list ended by code 0.
  void Record(TReadStream& s, TCatalogBaseItem& schema, const std::string& where) {
    // Callers must have passed the bytes through RecordFrame or WholeFrame first, because codes
    // and lengths are read here without checks. The array's layout is chosen before its first
    // chunk is read, hence the look at the next byte.
    out_.BeginArray(EmptyAhead(s));
    for (;;) {
      int32_t code = ReadCompressedInt(s);
      if (code == 0) break;
      uint32_t length = static_cast<uint32_t>(ReadCompressedInt(s));
      Chunk(code, s.Read(length), schema, where);
    }
    out_.End();
  }

  void Catalog(TReadStream& s, const TCatalog& schema, const std::string& where) {
    uint32_t count = static_cast<uint32_t>(ReadCompressedInt(s));
    out_.BeginArray(count == 0);
    for (uint32_t i = 0; i < count; ++i) {
      int32_t id = ReadCompressedInt(s);
      // The new item serves as the schema for its record; the file's values are not loaded into
      // it.
      std::unique_ptr<TCatalogItem> item = schema.NewItem(id);
      out_.BeginObject(EmptyAhead(s));
      out_.Key("id");
      out_.Value(Json(static_cast<int64_t>(id)));
      out_.Key("record");
      // The path gets "[]" in place of the id, so the report adds up the same field over all items
      // of a catalog.
      Record(s, *item, where + "[]");
      out_.End();
    }
    out_.End();
  }

  // A file body of sections (code, length, data) up to its end, no closing code 0; each
  // known section holds a record or a catalog.
  template <class Find>
  void Sections(TReadStream& s, const std::string& file, Find&& find) {
    out_.BeginArray(s.AtLimit());
    while (!s.AtLimit()) {
      int32_t code = ReadCompressedInt(s);
      uint32_t length = static_cast<uint32_t>(ReadCompressedInt(s));
      auto data = s.Read(length);
      std::optional<SectionSchema> def = find(code);
      // A known section in an unusual form falls through to the raw branch below, together with
      // the unknown ones.
      if (def && WholeFrame(data, def->catalog != nullptr)) {
        // In a frame that passed the check, a single byte can only be the closing code 0 or a
        // count of 0, so size 1 means empty.
        out_.BeginObject(data.size() == 1);
        out_.Key("code");
        out_.Value(Json(static_cast<int64_t>(code)));
        out_.Key("name");
        out_.Value(def->name);
        out_.Key(def->catalog ? "catalog" : "record");
        TReadStream r(data);
        if (def->catalog) Catalog(r, *def->catalog, def->name);
        else Record(r, *def->record, def->name);
        out_.End();
        continue;
      }
      JsonObject sec{{"code", Json(static_cast<int64_t>(code))}};
      if (def) {
        // The name is for the reader: BuildDataFile writes the section from its code and value and
        // never looks at the name.
        sec.emplace_back("name", def->name);
        report_.keptRaw[def->name]++;
      } else {
        report_.unknownCodes[file + " sections"][code]++;
      }
      sec.emplace_back("raw", Hex(data));
      out_.Value(sec);
    }
    out_.End();
  }

  void Chunk(int32_t code, std::span<const uint8_t> data, TCatalogBaseItem& schema, const std::string& where) {
    JsonObject o{{"code", Json(static_cast<int64_t>(code))}};
    TCatalogVarData d;
    // The record describes the field for this code in d. A kind of None means it has no such
    // field, and the bytes are then kept raw and counted as unknown.
    schema.DescribeField(code, d, true);
    if (d.kind == TFieldKind::None) {
      report_.unknownCodes[where][code]++;
      o.emplace_back("raw", Hex(data));
      out_.Value(o);
      return;
    }
    o.emplace_back("name", d.name);
    std::string at = where.empty() ? d.name : where + "." + d.name;
    const bool nested = d.kind == TFieldKind::Item || d.kind == TFieldKind::Catalog;
    if (nested && WholeFrame(data, d.kind == TFieldKind::Catalog)) {
      // A nested record or catalog is written as it is walked.
      out_.BeginObject(data.size() == 1);
      out_.Key("code");
      // The code and name were put into o first and second, and are taken from there by position.
      // A nested value goes straight to the writer, so it never has to be collected in o.
      out_.Value(o[0].second);
      out_.Key("name");
      out_.Value(o[1].second);
      TReadStream s(data);
      if (d.kind == TFieldKind::Item) {
        out_.Key("record");
        Record(s, *static_cast<TCatalogBaseItem*>(d.data), at);
      } else {
        out_.Key("catalog");
        Catalog(s, *static_cast<TCatalog*>(d.data), at);
      }
      out_.End();
      return;
    }
    // A nested field gets here only after failing WholeFrame, so it goes to raw without trying
    // AddReadableValue. Other fields become raw when that call reports failure.
    if (nested || !AddReadableValue(d, data, o)) {
      report_.keptRaw[at]++;
      o.emplace_back("raw", Hex(data));
    }
    out_.Value(o);
  }

private:
  JsonStreamWriter& out_;
  DumpReport& report_;
};

// ---- build ----

const Json& Need(const Json& o, const char* key) {
  const Json* v = o.Get(key);
  if (!v) throw std::runtime_error(std::string("\"") + key + "\" missing");
  return *v;
}

int32_t ToInt32(const Json& j) {
  // Both the signed and the unsigned spelling of 32 bits are accepted: -1 and 4294967295 give the
  // same result. Anything outside the two ranges together raises an error.
  int64_t v = j.Int();
  if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX)) throw std::runtime_error("integer out of range");
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Declared early because the builders call each other in a circle: a record builds its values, a
// value may be a catalog, and a catalog builds records.
Bytes BuildRecord(const Json& chunks);

Bytes BuildCatalog(const Json& items) {
  TWriteStream w;
  // The count comes from the array itself, so adding or removing an item in the JSON needs no
  // other edit.
  WriteCompressedInt(w, static_cast<int32_t>(items.Array().size()));
  for (const auto& item : items.Array()) {
    WriteCompressedInt(w, ToInt32(Need(item, "id")));
    w.Write(BuildRecord(Need(item, "record")));
  }
  return w.Take();
}

// The data of one chunk from whichever value key it holds.
Bytes BuildValue(const Json& c) {
  // The keys are tried in a fixed order and the first one present decides; other value keys in the
  // same chunk are ignored. With "raw" in front, bytes that were kept as they stood win over any
  // readable form.
  if (const Json* v = c.Get("raw")) return Unhex(v->String());
  if (const Json* v = c.Get("hex")) return Unhex(v->String());
  if (const Json* v = c.Get("int")) return EncodeInt(ToInt32(*v));
  if (const Json* v = c.Get("byte")) {
    int64_t b = v->Int();
    // Checked on the 64-bit value before the cast, which would otherwise turn 256 into 0.
    if (b < 0 || b > 255) throw std::runtime_error("byte out of range");
    return Bytes{static_cast<uint8_t>(b)};
  }
  if (const Json* v = c.Get("bool")) return Bytes{static_cast<uint8_t>(v->Bool() ? 1 : 0)};
  if (const Json* v = c.Get("real")) {
    double d = v->Number();
    Bytes b(8);
    // Copies the eight bytes in the machine's own order, unlike "words" below, where the order is
    // spelled out.
    std::memcpy(b.data(), &d, 8);
    return b;
  }
  if (const Json* v = c.Get("str")) return Bytes(v->String().begin(), v->String().end());
  if (const Json* v = c.Get("words")) {
    Bytes b;
    for (const auto& e : v->Array()) {
      int64_t w = e.Int();
      if (w < 0 || w > 65535) throw std::runtime_error("16-bit value out of range");
      // Low byte first: 513 is written as 1 and then 2.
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
      // All four parts are required even when unused: a line without parameters still carries an
      // empty array at the end.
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
      // Every parameter is fetched through this check, since a[i] alone would not notice a short
      // command. How many are needed depends on the code: playing a sound takes five elements with
      // the code, while a command not named below needs only its code.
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
  // The length is taken from the finished data, so a value edited to another size in the JSON
  // still gets a matching header.
  WriteCompressedInt(w, static_cast<int32_t>(data.size()));
  w.Write(data);
}

Bytes BuildRecord(const Json& chunks) {
  TWriteStream w;
  // Chunks are written in the order of the JSON array, neither sorted nor merged, which keeps the
  // file's own order and any repeated codes.
  for (const auto& c : chunks.Array()) WriteChunk(w, ToInt32(Need(c, "code")), BuildValue(c));
  // The closing code that RecordFrame looks for; an empty array therefore becomes the single byte
  // 0.
  w.WriteByte(0);
  return w.Take();
}

}  // namespace

// Works in two passes. A separate stream first checks the top level without writing, then s, still
// standing after the signature, is walked for the output.
void DumpDataFile(std::span<const uint8_t> bytes, std::ostream& out, DumpReport& report) {
  TReadStream s(bytes);
  std::string signature;
  try {
    signature = ReadCompressedString(s);
  } catch (const EReadError&) {
    throw std::runtime_error("not a database, map tree, map or save file");
  }
  const std::string kind = signature == kDataBaseSignature ? "database"
                           : signature == kMapTreeSignature ? "mapTree"
                           : signature == kMapUnitSignature ? "map"
                           : signature == kSaveDataSignature ? "save"
                                                             : "";
  if (kind.empty()) throw std::runtime_error("not a database, map tree, map or save file");
  const uint64_t bodyStart = s.Position();
  {
    TWriteStream canon;
    WriteCompressedString(canon, signature);
    // The text is the same by construction, so a different size means its length was stored in an
    // unusual way. Even the raw form could not carry that, because BuildDataFile writes the
    // signature anew.
    if (canon.Size() != bodyStart) throw std::runtime_error("the signature is not in the usual form");
  }
  const bool sections = kind == "database" || kind == "save";

  // The file's top level (sections, the map's chunk list, the map tree's parts) must be in
  // the usual form, or the readable form cannot carry the file: then everything after the
  // signature is kept raw. Checked before anything is written; empty parts noted on the
  // way, as they decide the layout of the top object.
  bool complete = false;
  bool allEmpty = true;  // the top object holds no non-empty container
  try {
    TReadStream t(bytes);
    t.Seek(bodyStart);
    if (sections) {
      allEmpty = t.AtLimit();
      while (!t.AtLimit()) {
        CanonicalInt(t);
        uint32_t length = static_cast<uint32_t>(CanonicalInt(t));
        // Joins the path of the unusual integers: the catch below leaves complete false, and the
        // whole body is kept raw.
        if (length > t.Left()) throw NotCanonical{};
        t.Skip(length);
      }
      complete = true;
    } else if (kind == "mapTree") {
      allEmpty = EmptyAhead(t);
      // After the map catalog come the count and ids of the tree order, the selected map, and the
      // record of start positions. A failure at any of these leaves complete false.
      if (CatalogFrame(t)) {
        uint32_t n = static_cast<uint32_t>(CanonicalInt(t));
        if (n > t.Left()) throw NotCanonical{};
        for (uint32_t i = 0; i < n; ++i) CanonicalInt(t);
        CanonicalInt(t);
        // Has to be asked before RecordFrame moves the stream past the start positions.
        allEmpty = allEmpty && EmptyAhead(t);
        complete = RecordFrame(t);
      }
    } else {
      allEmpty = EmptyAhead(t);
      complete = RecordFrame(t);
    }
  } catch (const NotCanonical&) {
  } catch (const EReadError&) {
  }

  JsonStreamWriter w(out);
  if (!complete) {
    report.keptRaw["whole file"]++;
    // The top-level "raw" holds everything after the signature, and BuildDataFile looks for it
    // before any other part.
    w.Value(JsonObject{{"file", kind}, {"signature", signature}, {"raw", Hex(bytes.subspan(bodyStart))}});
    w.Finish();
    return;
  }
  Dumper dumper(w, report);
  w.BeginObject(allEmpty);
  w.Key("file");
  w.Value(kind);
  w.Key("signature");
  w.Value(signature);
  if (kind == "database") {
    // An empty database stands in as the schema. It has to live until Sections returns, as the
    // names and pointers obtained through it are used during that walk.
    auto db = std::make_unique<TLcfDataBase>();
    w.Key("sections");
    dumper.Sections(s, "database", [&](int32_t code) -> std::optional<SectionSchema> {
      const TDataBaseSection* def = db->FindSection(code);
      if (!def) return std::nullopt;
      return SectionSchema{def->name, def->record, def->catalog};
    });
  } else if (kind == "save") {
    auto schema = std::make_unique<TSaveSchema>();
    w.Key("sections");
    dumper.Sections(s, "save", [&](int32_t code) -> std::optional<SectionSchema> {
      const TSaveSection* def = schema->Find(code);
      if (!def) return std::nullopt;
      return SectionSchema{def->name, def->record, def->catalog};
    });
  } else if (kind == "mapTree") {
    auto tree = std::make_unique<TLcfMapTree>();
    w.Key("maps");
    dumper.Catalog(s, *tree, "maps");
    // These reads advance the same stream as the dumper calls around them, so they must stay in
    // file order. The count was checked in the first pass.
    uint32_t n = static_cast<uint32_t>(ReadCompressedInt(s));
    JsonArray order;
    for (uint32_t i = 0; i < n; ++i) order.push_back(Json(static_cast<int64_t>(ReadCompressedInt(s))));
    w.Key("treeOrder");
    w.Value(std::move(order));
    w.Key("selectedMap");
    w.Value(Json(static_cast<int64_t>(ReadCompressedInt(s))));
    w.Key("startPositions");
    dumper.Record(s, tree->startPositions, "startPositions");
  } else {
    auto map = std::make_unique<TLcfMap>();
    w.Key("record");
    dumper.Record(s, *map, "map");
  }
  // Only a map or map tree can have bytes left, because Sections runs to the end of the stream.
  // The first pass does not refuse such bytes; they are kept here so that the build can put them
  // back.
  if (!s.AtLimit()) {
    w.Key("trailing");
    w.Value(Hex(s.Read(s.Left())));
  }
  w.End();
  w.Finish();
}

std::string DumpDataFile(std::span<const uint8_t> bytes, DumpReport& report) {
  std::ostringstream out;
  DumpDataFile(bytes, out, report);
  // Calling str on the moved stream lets it hand over its buffer instead of copying the text.
  return std::move(out).str();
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
    // Returns before "trailing" is looked at, since the raw body already includes everything up to
    // the end of the file.
    return w.Take();
  }
  if (kind == "database" || kind == "save") {
    // Sections go out without a closing code 0, unlike the chunks of a record, so BuildRecord
    // cannot be used for this list.
    for (const auto& sec : Need(json, "sections").Array()) WriteChunk(w, ToInt32(Need(sec, "code")), BuildValue(sec));
  } else if (kind == "mapTree") {
    // The parts must be written in the order in which the dump reads them: maps, tree order,
    // selected map, start positions.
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
