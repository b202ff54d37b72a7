// The chunk encoding: compressed integers and strings, the generic record reader
// and writer, and catalogs.
#include <gtest/gtest.h>

#include <climits>

#include "player/data/FieldTable.h"
#include "player/data/LD_Music.h"
#include "tests/data/Fixtures.h"

namespace qav {
namespace {

using test::Bytes;

TEST(CompressedInt, EncodesWithFewestGroupsAndDecodesBack) {
  struct Case {
    int32_t value;
    Bytes bytes;
  };
  // Each byte holds seven bits, highest group first, and its top bit says that another follows:
  // 2000 is 15 * 128 + 80, hence 8F 50. Negative values are encoded as their unsigned 32-bit
  // pattern, so -1 takes five groups, the first holding just the top four bits.
  const Case cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {2000, {0x8F, 0x50}},
      {16384, {0x81, 0x80, 0x00}},
      {-1, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
      {INT32_MIN, {0x88, 0x80, 0x80, 0x80, 0x00}},
      {INT32_MAX, {0x87, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    TWriteStream w;
    WriteCompressedInt(w, c.value);
    EXPECT_EQ(w.Bytes(), c.bytes) << c.value;
    TReadStream r(c.bytes);
    EXPECT_EQ(ReadCompressedInt(r), c.value);
    EXPECT_EQ(r.Position(), c.bytes.size());
  }
}

TEST(CompressedInt, SurplusLeadingGroupsWrapAway) {
  // Two integers back to back. The first group of the first is 16, shifted by 28 bits; the second
  // integer has six groups. The second read gives 0 only if the first stopped exactly after its
  // 05.
  Bytes b = {0x90, 0x80, 0x80, 0x80, 0x05, 0x81, 0x80, 0x80, 0x80, 0x80, 0x00};
  TReadStream r(b);
  EXPECT_EQ(ReadCompressedInt(r), 5);  // 1 << 32 wrapped away, leaving 5
  EXPECT_EQ(ReadCompressedInt(r), 0);  // 1 << 35 wrapped away
}

TEST(CompressedInt, WithLengthWritesGroupCountFirst) {
  TWriteStream w;
  WriteCompressedInt(w, 2000, true);
  EXPECT_EQ(w.Bytes(), (Bytes{0x02, 0x8F, 0x50}));
}

TEST(CompressedString, LengthBeyondTheDataIsAReadError) {
  Bytes ok = {0x03, 'a', 'b', 'c'};
  TReadStream r(ok);
  EXPECT_EQ(ReadCompressedString(r), "abc");
  // Taken as a signed number this count is -1, so a check that looks just for large positive
  // counts would let it through.
  Bytes huge = {0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};  // 4 GiB claimed, one byte held
  TReadStream h(huge);
  EXPECT_THROW(ReadCompressedString(h), EReadError);
  Bytes cut = {0x81};  // ends inside the count
  TReadStream c(cut);
  EXPECT_THROW(ReadCompressedString(c), EReadError);
}

// A record with one field of each plain kind.
class TSample : public TTableRecord<TSample> {
public:
  // The members have no initialisers; Clear gives them the defaults from the table. Without this
  // call the numbers and the flag would be indeterminate.
  TSample() { Clear(); }
  // Each row ties a chunk code to a member and, for the plain kinds, its default. The table is a
  // function-local static, built on first use and shared by all samples.
  static const TFieldTable& Fields() {
    static const TFieldTable table{TFieldRows{{
        IntField<&TSample::number>(1, "number", 7),
        BoolField<&TSample::flag>(2, "flag", true),
        RealField<&TSample::ratio>(3, "ratio", 0.5),
        StrField<&TSample::name>(4, "name", kOmitEmpty),
        IntField<&TSample::small>(5, "small", 0),
        ItemField<&TSample::music>(6, "music"),
    }}};
    return table;
  }
  int32_t number;
  bool flag;
  double ratio;
  std::string name;
  uint16_t small;
  TLcfMusic music;
};

// A record whose fields are always written.
class TAlways : public TTableRecord<TAlways> {
public:
  TAlways() { Clear(); }
  static const TFieldTable& Fields() {
    static const TFieldTable table{TFieldRows{{
        StrField<&TAlways::text>(1, "text", kWriteEmpty),
        BytesField<&TAlways::pair>(2, "pair", 0x11),
        BlobField<&TAlways::blob>(3, "blob"),
    }}};
    return table;
  }
  std::string text;
  std::array<uint8_t, 2> pair;
  std::vector<uint8_t> blob;
};

TEST(Record, AllDefaultsSaveAsOneZeroByteAndLoadBack) {
  TSample s;
  // Chunk 6 has length 8: the file name's code and length, five characters and the nested closing
  // zero. The other fields equal their defaults and write nothing.
  EXPECT_EQ(test::SaveBytes(s), (Bytes{0x06, 0x08, 0x01, 0x05, '(', 'O', 'F', 'F', ')', 0x00, 0x00}))
      << "a nested record is always written";
  TLcfMusic m;
  EXPECT_EQ(test::SaveBytes(m), (Bytes{0x01, 0x05, '(', 'O', 'F', 'F', ')', 0x00}));
  TSample loaded;
  // The stale 99 shows that loading clears the record first: a field absent from the data gets its
  // default, not its former value.
  loaded.number = 99;
  test::LoadBytes(loaded, {0x00});
  EXPECT_EQ(loaded.number, 7);
  EXPECT_TRUE(loaded.flag);
  EXPECT_EQ(loaded.music.fileName, "(OFF)");
}

TEST(Record, NonDefaultFieldsRoundTrip) {
  TSample s;
  s.number = -1;
  s.flag = false;
  s.ratio = 2.25;
  s.name = "\xA4\xA4";  // code page bytes stay as they are
  s.small = 65535;
  s.music.volume = 80;
  Bytes b = test::SaveBytes(s);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 7), (Bytes{0x01, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}));
  TSample t;
  test::LoadBytes(t, b);
  EXPECT_EQ(t.number, -1);
  EXPECT_FALSE(t.flag);
  EXPECT_EQ(t.ratio, 2.25);
  EXPECT_EQ(t.name, "\xA4\xA4");
  EXPECT_EQ(t.small, 65535);
  EXPECT_EQ(t.music.volume, 80);
  EXPECT_EQ(test::SaveBytes(t), b);
}

TEST(Record, ReaderSkipsWhatItCannotTake) {
  struct Case {
    const char* what;
    Bytes bytes;
    int32_t number;
    bool flag;
  };
  // A chunk that does not fit its field costs only that field, which keeps its default or the part
  // that could be read. The chunk's length says where to go on, so the field after it must still
  // arrive. For example, 85 asks for another byte outside its chunk: number stays 7 and flag is
  // still read as false.
  const Case cases[] = {
      {"unknown code between known ones", {0x01, 0x01, 0x09, 0x1F, 0x02, 0xAA, 0xBB, 0x02, 0x01, 0x00, 0x00}, 9, false},
      {"bool chunk of length 2", {0x02, 0x02, 0x00, 0x00, 0x01, 0x01, 0x03, 0x00}, 3, true},
      {"int chunk longer than its integer", {0x01, 0x03, 0x04, 0xEE, 0xEE, 0x02, 0x01, 0x00, 0x00}, 4, false},
      {"int that does not end in its chunk", {0x01, 0x01, 0x85, 0x02, 0x01, 0x00, 0x00}, 7, false},
      {"int chunk of length 0", {0x01, 0x00, 0x02, 0x01, 0x00, 0x00}, 7, false},
      {"no closing code at the end of the data", {0x01, 0x01, 0x02}, 2, true},
  };
  for (const auto& c : cases) {
    TSample s;
    test::LoadBytes(s, c.bytes);
    EXPECT_EQ(s.number, c.number) << c.what;
    EXPECT_EQ(s.flag, c.flag) << c.what;
  }
}

TEST(Record, NarrowIntFieldKeepsLowBits) {
  TSample s;
  test::LoadBytes(s, {0x05, 0x03, 0x84, 0x80, 0x05, 0x00});  // 65541
  EXPECT_EQ(s.small, 5);
}

TEST(Record, ChunkRunningPastItsParentOrTheDataIsAReadError) {
  const Bytes cases[] = {
      {0x01, 0x05, 0x01},                               // past the data
      {0x04, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0x00},  // 4 GiB string
      {0x06, 0x03, 0x03, 0x05, 0x50, 0x00},            // nested chunk runs past its parent
  };
  // Unlike a value that does not fit its chunk, a length that leaves the enclosing data gives no
  // position to go on from, so the load throws.
  for (const auto& b : cases) {
    TSample s;
    EXPECT_THROW(test::LoadBytes(s, b), EReadError);
  }
}

TEST(Record, NestedRecordIsRealignedToItsChunk) {
  // The music chunk holds its chunk list, a stray byte after its code 0, then the
  // outer record goes on.
  TSample s;
  // Without the jump to the end of chunk 6, the stray 77 would be taken as a code of length 1 and
  // swallow the next 01, and number would stay 7.
  test::LoadBytes(s, {0x06, 0x05, 0x03, 0x01, 0x14, 0x00, 0x77, 0x01, 0x01, 0x02, 0x00});
  EXPECT_EQ(s.music.volume, 20);
  EXPECT_EQ(s.number, 2);
}

TEST(Record, StrOmitWhenEmptyAndAlwaysWrittenKinds) {
  TAlways a;
  EXPECT_EQ(a.pair, (std::array<uint8_t, 2>{0x11, 0x11}));
  EXPECT_EQ(test::SaveBytes(a), (Bytes{0x01, 0x00, 0x02, 0x02, 0x11, 0x11, 0x03, 0x00, 0x00}));
  TAlways b;
  test::LoadBytes(b, {0x02, 0x03, 0x01, 0x02, 0x03, 0x03, 0x02, 0xAB, 0xCD, 0x00});
  EXPECT_EQ(b.pair, (std::array<uint8_t, 2>{0x11, 0x11})) << "wrong-size Bytes chunk keeps the cleared value";
  EXPECT_EQ(b.blob, (Bytes{0xAB, 0xCD}));
}

TEST(Record, AssignCopiesThroughTheEncoding) {
  TSample a;
  a.number = 12;
  a.music.fileName = "Town";
  TSample b;
  b.name = "old";
  // The empty name of `a` is not in the encoding at all; "old" disappears because the load into
  // `b` clears it first.
  b.Assign(a);
  EXPECT_EQ(b.number, 12);
  EXPECT_EQ(b.name, "");
  EXPECT_EQ(b.music.fileName, "Town");
  TLcfMusic m;
  m.Assign(TLcfSound());  // another class: nothing happens
  m.tempo = 90;
  TLcfMusic n;
  n.Assign(m);
  EXPECT_TRUE(n == m);
}

// A catalog of samples numbered by ID.
class TSampleItem : public TTableRecord<TSampleItem, TCatalogItem> {
public:
  explicit TSampleItem(int32_t id) : TTableRecord(id) { Clear(); }
  // The ID has no row here: the catalog writes it in front of the record's chunks.
  static const TFieldTable& Fields() {
    static const TFieldTable table{TFieldRows{{IntField<&TSampleItem::value>(1, "value", 0)}}};
    return table;
  }
  int32_t value;
};

class TSampleList : public TCatalogOf<TSampleItem> {
public:
  TSampleList() : TCatalogOf("no such sample") {}
};

std::vector<int32_t> Ids(const TCatalog& c) {
  std::vector<int32_t> out;
  for (size_t i = 0; i < c.Count(); ++i) out.push_back(c.ItemAt(i)->ID);
  return out;
}

TEST(Catalog, SparseIdsLoadInOrderAndFindUsesThem) {
  // Count 3, then ID 1 with no chunks, ID 3 with value 0x21 (33), and ID 7 with no chunks.
  Bytes b = {0x03, 0x01, 0x00, 0x03, 0x01, 0x01, 0x21, 0x00, 0x07, 0x00};
  TSampleList c;
  test::LoadBytes(c, b);
  EXPECT_EQ(Ids(c), (std::vector<int32_t>{1, 3, 7}));
  EXPECT_EQ(test::SaveBytes(*c.Find(1)), Bytes{0x00}) << "an all-default record is one zero byte";
  EXPECT_EQ(c.Find(2), nullptr);
  EXPECT_EQ(c.Find(7), c.ItemAt(2));
  EXPECT_EQ(c.Find(3)->value, 33);
  EXPECT_EQ(c.Find(8), nullptr);
  EXPECT_EQ(test::SaveBytes(c), b);
  EXPECT_THROW(c.ById(2), Error);
  EXPECT_THROW(c.ByIndex(3), Error);
  EXPECT_EQ(&c.ById(3), c.ItemAt(1));
}

TEST(Catalog, TruncatedOrOverlongCountIsLeftEmpty) {
  const Bytes cases[] = {
      {0x03, 0x01, 0x00, 0x02},        // second item ends early
      {0x8F, 0xFF, 0xFF, 0xFF, 0x7F},  // count far beyond the bytes
  };
  for (const auto& b : cases) {
    TSampleList c;
    // Records present beforehand show that a failed load drops the old contents too.
    c.Resize(2);
    EXPECT_THROW(test::LoadBytes(c, b), EReadError);
    EXPECT_EQ(c.Count(), 0u);
  }
}

TEST(Catalog, EditingOperationsKeepIdsSorted) {
  TSampleList c;
  c.GetOrCreate(5);
  c.GetOrCreate(2).value = 20;
  c.GetOrCreate(9);
  c.GetOrCreate(2).value += 1;
  EXPECT_EQ(Ids(c), (std::vector<int32_t>{2, 5, 9}));
  EXPECT_EQ(c.Find(2)->value, 21);
  EXPECT_EQ(c.Append().ID, 10);
  // IDs above the deleted one move down by one: from 2, 5, 9, 10 the 5 goes, 9 becomes 8 and 10
  // becomes 9, while 2 stays.
  c.DeleteAndRenumber(5);
  EXPECT_EQ(Ids(c), (std::vector<int32_t>{2, 8, 9}));
  c.DeleteAndRenumber(4);  // none: nothing happens
  EXPECT_EQ(c.Count(), 3u);
  TSampleList copy;
  copy.Assign(c);
  EXPECT_EQ(Ids(copy), Ids(c));
  EXPECT_EQ(copy.Find(2)->value, 21);
  // The count is already 3, yet Resize still numbers the records from 1 without gaps.
  c.Resize(3);
  EXPECT_EQ(Ids(c), (std::vector<int32_t>{1, 2, 3}));
  TSampleList empty;
  EXPECT_EQ(empty.Append().ID, 1);
}

}  // namespace
}  // namespace qav
