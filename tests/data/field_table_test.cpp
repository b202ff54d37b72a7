// Record tables: runs of codes over arrays, converted fields and the compile-time code check.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/LD_Music.h"
#include "tests/data/Fixtures.h"

namespace qav {
namespace {

using test::Bytes;

// Codes 3-4 hold sounds[1..2] and code 6 sounds[0]; 10-12 the three flags (fill 255),
// 20-21 the two counters (default 5).
class TArrays : public TTableRecord<TArrays> {
public:
  TArrays() { Clear(); }
  static const TFieldTable& Fields() {
    using A = TArrays;
    static const TFieldTable table{TFieldRows{{
        ArrayField<&A::sounds>(3, "sound", {1, 2}),
        ArrayField<&A::sounds>(6, "sound", {0, 1}),
        ArrayField<&A::flags>(10, "flag", 255),
        ArrayField<&A::counters>(20, "counter", 5),
    }}};
    return table;
  }
  std::array<TLcfSound, 3> sounds;
  std::array<uint8_t, 3> flags{};
  std::array<int32_t, 2> counters{};
};

TEST(ArrayField, EachCodeOfARunHoldsItsElement) {
  TArrays a;
  EXPECT_EQ(a.flags, (std::array<uint8_t, 3>{255, 255, 255})) << "Clear fills every element";
  EXPECT_EQ(a.counters, (std::array<int32_t, 2>{5, 5}));
  EXPECT_EQ(a.sounds[2].fileName, "(OFF)");
  EXPECT_EQ(a.Fields().LastCode(), 21);

  a.sounds[2].volume = 7;  // code 4
  a.flags[1] = 3;          // code 11
  a.counters[1] = 6;       // code 21; counter 0 keeps its default and is left out
  const Bytes saved = test::SaveBytes(a);
  const Bytes off = {0x01, 0x05, '(', 'O', 'F', 'F', ')'};
  EXPECT_EQ(saved, test::Cat({{3, 0x08}, off, {0x00},                   // sounds[1]
                              {4, 0x0B}, off, {0x03, 0x01, 0x07, 0x00},  // sounds[2], volume 7
                              {6, 0x08}, off, {0x00},                    // sounds[0]
                              {10, 0x01, 0xFF, 11, 0x01, 0x03, 12, 0x01, 0xFF, 21, 0x01, 0x06, 0x00}}));

  TArrays b;
  test::LoadBytes(b, saved);
  EXPECT_EQ(b.sounds[2].volume, 7);
  EXPECT_EQ(b.flags, a.flags);
  EXPECT_EQ(b.counters, a.counters);
  TCatalogVarData d;
  b.DescribeField(5, d, true);
  EXPECT_EQ(d.kind, TFieldKind::None) << "a code between two runs is not described";
}

// Held as a list of IDs; stored as its length (code 1) and 16-bit words (code 2), and
// a scale (code 3) held as a double but stored as a percentage.
class TConverted : public TTableRecord<TConverted> {
public:
  TConverted() { Clear(); }
  static int32_t Count(const TConverted& c) { return static_cast<int32_t>(c.ids.size()); }
  static std::vector<uint8_t> Words(const TConverted& c) {
    std::vector<uint8_t> out;
    for (int32_t id : c.ids) out.insert(out.end(), {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)});
    return out;
  }
  static void LoadWords(TConverted& c, std::vector<uint8_t> block) {
    c.ids.clear();
    for (size_t i = 0; i + 1 < block.size() && c.ids.size() < static_cast<size_t>(std::max(c.countRead, 0)); i += 2)
      c.ids.push_back(block[i] | block[i + 1] << 8);
  }
  static int32_t Percent(const TConverted& c) { return static_cast<int32_t>(c.scale * 100); }
  static void LoadPercent(TConverted& c, int32_t v) { c.scale = v / 100.0; }
  static const TFieldTable& Fields() {
    using C = TConverted;
    static const TFieldTable table{TFieldRows{{
        ConvertField<&C::countRead, &C::Count>(1, "count", 0),
        ConvertField<&C::LoadWords, &C::Words>(2, "ids", kOmitEmpty),
        ConvertField<&C::LoadPercent, &C::Percent>(3, "scale", 100),
    }}};
    return table;
  }
  std::vector<int32_t> ids;
  int32_t countRead = 0;
  double scale = 0;
};

TEST(ConvertField, WriterStoresTheHeldFormWithoutTouchingTheRecord) {
  TConverted c;
  EXPECT_EQ(c.scale, 1.0) << "Clear hands the default to Load";
  EXPECT_EQ(test::SaveBytes(c), Bytes{0x00}) << "defaults and an empty block marked omit are left out";

  c.ids = {1, 300};
  c.scale = 0.5;
  const TConverted& held = c;
  const Bytes saved = test::SaveBytes(held);
  EXPECT_EQ(saved, (Bytes{1, 0x01, 0x02, 2, 0x04, 0x01, 0x00, 0x2C, 0x01, 3, 0x01, 0x32, 0x00}));
  EXPECT_EQ(c.countRead, 0) << "the count is computed for the writer, not stored in the record";

  TConverted back;
  test::LoadBytes(back, saved);
  EXPECT_EQ(back.ids, c.ids);
  EXPECT_EQ(back.countRead, 2);
  EXPECT_EQ(back.scale, 0.5);
  // A count read before the block bounds it.
  test::LoadBytes(back, {1, 0x01, 0x01, 2, 0x04, 0x01, 0x00, 0x2C, 0x01, 0x00});
  EXPECT_EQ(back.ids, (std::vector<int32_t>{1}));
}

TEST(ConvertField, LoadRunsOnlyForAChunkReadWhole) {
  TConverted c;
  c.scale = 3;
  // Code 3 whose integer does not end within its chunk: the held value stays.
  test::LoadBytes(c, {3, 0x01, 0x81, 0x00});
  EXPECT_EQ(c.scale, 1.0) << "cleared by the load, not set by the broken chunk";
}

TEST(ConvertField, ReadingDescriptorPointsAtItsOwnStoredValue) {
  // What a caller writes through a reading descriptor of a converted field goes to the
  // descriptor's stored value, never into the record.
  TConverted c;
  TCatalogVarData d;
  c.DescribeField(1, d, true);
  ASSERT_EQ(d.kind, TFieldKind::Int);
  EXPECT_EQ(d.data, d.stored.For(TFieldKind::Int));
  *static_cast<int32_t*>(d.data) = 9;
  EXPECT_EQ(c.countRead, 0);
}

// Tables are checked while compiling: a good one is a constant; one with a repeated or
// descending code does not build (tests/data/compile_checks/repeated_code.cpp is built
// by a test that expects the compiler to name the fault).
constexpr TFieldRows kGood{{
    ArrayField<&TArrays::flags>(10, "flag", 0),
    ArrayField<&TArrays::counters>(13, "counter", 0),
}};
static_assert(kGood.rows[1].code == 13 && kGood.rows[0].count == 3);

}  // namespace
}  // namespace qav
