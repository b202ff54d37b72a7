// Sheet pixels: size, loading, index operations and copies between sheets.
#include <gtest/gtest.h>

#include "player/graphics/NimbraSheet.h"
#include "player/graphics/NimbraPng.h"
#include "player/graphics/NimbraXyz.h"
#include "tests/graphics/ImageFixtures.h"

namespace qav::test {
namespace {

// A sheet from rows of indices.
TNimbraSheet SheetOf(int width, const Bytes& pixels) {
  // The height follows from the count, 6 pixels at width 3 giving 2 rows. The count must be a
  // multiple of width, or the copy would run past the sheet's pixels.
  TNimbraSheet s(width, int(pixels.size()) / width);
  std::copy(pixels.begin(), pixels.end(), s.Pixels().begin());
  return s;
}
Bytes PixelsOf(const TNimbraSheet& s) { return Bytes(s.Pixels().begin(), s.Pixels().end()); }

TEST(Sheet, SetSizeKeepsPixelsOnlyWhenTheSizeIsUnchanged) {
  TNimbraSheet s = SheetOf(2, {1, 2, 3, 4});
  s.SetPaletteEntry(1, 10, 20, 30);
  s.SetSize(2, 2);
  EXPECT_EQ(PixelsOf(s), (Bytes{1, 2, 3, 4}));
  // A new size clears the pixels to index 0 but leaves the palette alone.
  s.SetSize(3, 1);
  EXPECT_EQ(PixelsOf(s), (Bytes{0, 0, 0}));
  EXPECT_EQ(s.Palette[1], (TNimbraRgb{10, 20, 30}));
  s.FreePixels();
  EXPECT_EQ(s.BoundsRect(), (TRect{0, 0, 0, 0}));
}

TEST(Sheet, LoadFromBitmapCopiesFromTheOriginIntoTheTopLeft) {
  const NimbraBitmap bitmap = MakeBitmap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  TNimbraSheet s(3, 3);
  // From (1, 1) a 3 x 3 bitmap has 2 x 2 pixels left: 5, 6, 8 and 9. The rest of the sheet reads
  // index 0.
  s.LoadFromBitmap(bitmap, 1, 1);
  EXPECT_EQ(PixelsOf(s), (Bytes{5, 6, 0, 8, 9, 0, 0, 0, 0}));
  EXPECT_EQ(s.Palette[7], (TNimbraRgb{7, 248, 49}));
  // Colors holds the palette entry in 5-6-5 bits: 7 >> 3 = 0, 248 >> 2 = 62, 49 >> 3 = 6.
  EXPECT_EQ(s.Colors[7], Pack565(0, 62, 6));

  TNimbraSheet autosized;
  autosized.AutoSize = true;
  autosized.LoadFromBitmap(bitmap);
  EXPECT_EQ(autosized.Width(), 3);
  EXPECT_EQ(PixelsOf(autosized), bitmap.Pixels);

  NimbraBitmap rgb;
  rgb.Resize(1, 1, 24, "x");
  EXPECT_EQ(ErrorOf([&] { s.LoadFromBitmap(rgb); }), "Invalid pixel format");
}

TEST(Sheet, LoadFromFileRaisesOrSwallowsAndLeavesTheSheetCleared) {
  const std::string good = WriteTempFile("sheet.xyz", TNimbraXyz::Save(MakeBitmap(2, 1, {3, 4})));
  const std::string bad = WriteTempFile("sheet_bad.xyz", Bytes{'X', 'Y', 'Z', '1', 2, 0, 1, 0, 1, 2, 3});
  TNimbraSheet s;
  s.AutoSize = true;
  s.LoadFromFile(good, true);
  EXPECT_EQ(PixelsOf(s), (Bytes{3, 4}));
  EXPECT_EQ(ErrorOf([&] { s.LoadFromFile(bad, true); }), "Zlib Error");
  // Loading the good file again puts 3, 4 back, so the zeros checked below must come from the
  // failed load that follows.
  s.LoadFromFile(good, true);
  s.LoadFromFile(bad, false);
  EXPECT_EQ(PixelsOf(s), (Bytes{0, 0}));
  EXPECT_EQ(s.Palette[3], (TNimbraRgb{}));
  EXPECT_EQ(s.Colors[3], 0);
}

TEST(Sheet, XyzResourceLoadsOnlyXyz) {
  TNimbraSheet s;
  s.AutoSize = true;
  s.LoadFromXyzResource(TNimbraXyz::Save(MakeBitmap(2, 1, {3, 4})), true);
  EXPECT_EQ(PixelsOf(s), (Bytes{3, 4}));
  const Bytes png = TNimbraPng::Save(MakeBitmap(2, 1, {3, 4}));
  EXPECT_EQ(ErrorOf([&] { s.LoadFromXyzResource(png, true); }), "Invalid XYZ Image");
  // The same PNG bytes that the XYZ loader refused are accepted here.
  s.LoadFromMemory(png, true);
  EXPECT_EQ(PixelsOf(s), (Bytes{3, 4}));
}

TEST(Sheet, IndexQueries) {
  const TNimbraSheet s = SheetOf(4, {0, 0, 1, 2,  //
                                     0, 0, 3, 4,  //
                                     1, 2, 0, 0,  //
                                     3, 4, 0, 5});
  // Right and bottom are exclusive: this covers the four zeros at the top left, and one more
  // column brings in 1 and 3.
  EXPECT_TRUE(s.IsBlank({0, 0, 2, 2}));
  EXPECT_FALSE(s.IsBlank({0, 0, 3, 2}));
  EXPECT_TRUE(s.IsBlank({2, 2, 2, 9}));  // empty
  EXPECT_TRUE(s.IsSolid({2, 0, 4, 2}));
  EXPECT_FALSE(s.IsSolid({2, 0, 4, 3}));
  EXPECT_FALSE(s.IsSolid({2, 0, 5, 2}));  // outside the sheet counts as index 0
  // Both blocks hold 1, 2 over 3, 4. Blocks of different sizes are unequal, while two empty ones
  // are equal wherever they lie.
  EXPECT_TRUE(s.SameRects({2, 0, 4, 2}, {0, 2, 2, 4}));
  EXPECT_FALSE(s.SameRects({2, 0, 4, 2}, {2, 2, 4, 4}));
  EXPECT_FALSE(s.SameRects({0, 0, 1, 1}, {0, 0, 2, 1}));
  EXPECT_TRUE(s.SameRects({0, 0, 0, 0}, {3, 3, 3, 3}));
}

TEST(Sheet, FillMirrorAndCopyAreClipped) {
  TNimbraSheet s = SheetOf(3, {1, 2, 3, 4, 5, 6});
  s.Mirror();
  EXPECT_EQ(PixelsOf(s), (Bytes{3, 2, 1, 6, 5, 4}));
  s.FillIndex({-5, 1, 2, 99}, 9);
  EXPECT_EQ(PixelsOf(s), (Bytes{3, 2, 1, 9, 9, 4}));

  TNimbraSheet src = SheetOf(2, {7, 0, 0, 8});
  TNimbraSheet dst = SheetOf(3, Bytes(6, 1));
  // src is not transparent yet, so its index 0 overwrites the 1 at (2, 0).
  dst.CopyFrom(2, -1, src, src.BoundsRect());  // only src (0, 1) lands, at (2, 0)
  EXPECT_EQ(PixelsOf(dst), (Bytes{1, 1, 0, 1, 1, 1}));
  src.Transparent = true;
  dst.CopyFrom(0, 0, src, src.BoundsRect());  // index 0 of a transparent source is skipped
  EXPECT_EQ(PixelsOf(dst), (Bytes{7, 1, 0, 1, 8, 1}));
  // Columns 0 and 1 move one to the right. A plain left-to-right copy would read the 7 it had just
  // written and turn the top row into 7, 7, 7.
  dst.CopyFrom(1, 0, dst, {0, 0, 2, 2});  // overlapping copy within one sheet
  EXPECT_EQ(PixelsOf(dst), (Bytes{7, 7, 1, 1, 1, 8}));
}

}  // namespace
}  // namespace qav::test
