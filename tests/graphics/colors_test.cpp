// The sheet's colour table: tone, saturation, flash, brightness and hue rotation.
#include <gtest/gtest.h>

#include <random>

#include "player/graphics/NimbraSheet.h"

namespace qav {
namespace {

struct Rgb565 {
  int r, g, b;
  friend bool operator==(const Rgb565&, const Rgb565&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Rgb565& c) {
    return o << '(' << c.r << ',' << c.g << ',' << c.b << ')';
  }
};

Rgb565 Split(uint16_t c) { return {Red565(c), Green565(c), Blue565(c)}; }

// A sheet whose entry 1 is (200, 100, 40): 25, 25, 5 on the 5-6-5 scale.
TNimbraSheet SheetWithEntry() {
  TNimbraSheet s;
  s.SetPaletteEntry(1, 200, 100, 40);
  s.RebuildColors();
  return s;
}

TEST(Colors, ToneSaturationFlashAndBrightnessMatchHandComputedValues) {
  const struct {
    const char* name;
    void (*set)(TNimbraSheet&);
    Rgb565 expected;
  } cases[] = {
      {"neutral", [](TNimbraSheet&) {}, {25, 25, 5}},
      {"tone 200/0/150", [](TNimbraSheet& s) { s.ColorControl.SetTone(200, 0, 150, 100); }, {31, 0, 18}},
      {"both controls add", [](TNimbraSheet& s) {
         s.ColorControl.SetTone(150, 0, 100, 100);
         s.ScreenColorControl.SetTone(150, 50, 100, 100);
       }, {31, 0, 5}},
      {"grey", [](TNimbraSheet& s) { s.ColorControl.SetTone(100, 100, 100, 0); }, {15, 30, 15}},
      {"saturation 150", [](TNimbraSheet& s) { s.ColorControl.SetTone(100, 100, 100, 150); }, {31, 20, 0}},
      {"saturation 200", [](TNimbraSheet& s) { s.ColorControl.SetTone(100, 100, 100, 200); }, {31, 15, 0}},
      {"flash 32 is the flash colour", [](TNimbraSheet& s) { s.ColorControl.SetFlash(10, 20, 30, 32); }, {10, 40, 30}},
      {"two flashes at 16", [](TNimbraSheet& s) {
         s.ColorControl.SetFlash(31, 0, 0, 16);
         s.ScreenColorControl.SetFlash(31, 0, 0, 16);
       }, {29, 6, 1}},
      {"brightness 200 is white", [](TNimbraSheet& s) { s.Brightness = 200; }, {31, 63, 31}},
      {"brightness 0 is black", [](TNimbraSheet& s) { s.Brightness = 0; }, {0, 0, 0}},
      {"brightness 50", [](TNimbraSheet& s) { s.Brightness = 50; }, {12, 12, 2}},
      // Out-of-range settings are clamped and never spill into a neighbouring channel.
      {"flash level 40 counts as 32", [](TNimbraSheet& s) { s.ColorControl.SetFlash(10, 20, 30, 40); }, {10, 40, 30}},
      {"flash colours above 31", [](TNimbraSheet& s) { s.ColorControl.SetFlash(99, 99, 99, 32); }, {31, 62, 31}},
      {"negative flash colours", [](TNimbraSheet& s) { s.ColorControl.SetFlash(-9, -9, -9, 32); }, {0, 0, 0}},
      {"brightness 300", [](TNimbraSheet& s) { s.Brightness = 300; }, {31, 63, 31}},
      {"tone 900 counts as 200", [](TNimbraSheet& s) { s.ColorControl.SetTone(900, 100, 100, 100); }, {31, 25, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TNimbraSheet s = SheetWithEntry();
    c.set(s);
    s.RebuildColors();
    EXPECT_EQ(Split(s.Colors[1]), c.expected);
  }
}

TEST(Colors, ControlRebuildsOnlyWhenAskedAndWhenSomethingChanged) {
  TNimbraSheet s = SheetWithEntry();
  s.ColorControl.SetTone(0, 0, 0, 100, false);
  EXPECT_EQ(Split(s.Colors[1]), (Rgb565{25, 25, 5}));
  s.SetPaletteEntry(1, 80, 40, 16);  // shows only once the colours are rebuilt
  s.ColorControl.SetTone(0, 0, 0, 100, true);  // same values: nothing happens
  EXPECT_EQ(Split(s.Colors[1]), (Rgb565{25, 25, 5}));
  s.ColorControl.ResetColors();
  EXPECT_EQ(Split(s.Colors[1]), (Rgb565{10, 10, 2}));
}

TEST(Colors, ControlsFollowTheirSheetWhenItIsCopiedOrMoved) {
  TNimbraSheet a = SheetWithEntry();
  TNimbraSheet b = a;
  b.ColorControl.SetTone(0, 0, 0, 100);
  EXPECT_EQ(b.Colors[1], 0);
  EXPECT_NE(a.Colors[1], 0);
  TNimbraSheet c = std::move(b);
  c.ColorControl.ResetColors();
  EXPECT_EQ(c.Colors[1], a.Colors[1]);
}

TEST(Colors, RotateHue) {
  TNimbraSheet s;
  s.SetPaletteEntry(0, 255, 0, 0);
  s.SetPaletteEntry(1, 255, 0, 0);
  s.SetPaletteEntry(2, 200, 100, 40);
  s.SetPaletteEntry(3, 90, 90, 90);
  s.RotateHue(120);
  EXPECT_EQ(s.Palette[0], (TNimbraRgb{255, 0, 0}));  // index 0 is never changed
  EXPECT_EQ(s.Palette[1], (TNimbraRgb{0, 255, 0}));
  EXPECT_EQ(s.Palette[3], (TNimbraRgb{90, 90, 90}));  // grey has no hue
  EXPECT_EQ(Split(s.Colors[1]), (Rgb565{0, 63, 0}));
  s.RotateHue(240);
  EXPECT_EQ(s.Palette[1], (TNimbraRgb{255, 0, 0}));
  TNimbraSheet t;
  t.SetPaletteEntry(1, 200, 100, 40);
  t.RotateHue(360);  // a full turn: unchanged but for rounding (hue 22.5 becomes 22)
  EXPECT_EQ(t.Palette[1], (TNimbraRgb{200, 99, 40}));
}

// Tables kept from earlier rebuilds must never stand in for a different state: a random
// walk over a few tones, flashes and brightnesses (so states come back) with palette
// changes in between, each rebuild checked against a copy that computes from nothing.
TEST(Colors, KeptTablesAlwaysEqualAFreshRebuild) {
  std::mt19937 rng(3);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  TNimbraSheet s;
  for (int i = 0; i < 256; ++i) s.SetPaletteEntry(i, pick(0, 255), pick(0, 255), pick(0, 255));
  for (int step = 0; step < 400; ++step) {
    switch (pick(0, 5)) {
      case 0: s.ColorControl.SetTone(pick(0, 2) * 60, 100, pick(0, 1) * 150, pick(0, 1) * 100, false); break;
      case 1: s.ScreenColorControl.SetFlash(31, pick(0, 1) * 31, 0, pick(0, 2) * 16, false); break;
      case 2: s.Brightness = pick(0, 4) * 50; break;
      case 3: s.SetPaletteEntry(pick(0, 255), pick(0, 255), pick(0, 255), pick(0, 255)); break;
      case 4: s.Palette[size_t(pick(0, 255))].Green = static_cast<uint8_t>(pick(0, 255)); break;
      default: break;
    }
    s.RebuildColors();
    TNimbraSheet fresh = s;  // a copy keeps no tables
    fresh.Palette.fill({});
    fresh.RebuildColors();  // all black, so the next rebuild computes
    fresh.Palette = s.Palette;
    fresh.RebuildColors();
    ASSERT_EQ(s.Colors, fresh.Colors) << "step " << step;
  }
}

}  // namespace
}  // namespace qav
