// The player end to end on a game made with newer tools: an RGBA title picture shows and
// Ogg Vorbis title music plays.
#include <cmath>

#include "platform/audio/OggEncoders.h"
#include "player/audio/WaveFile.h"
#include "tests/e2e/PlayerRun.h"
#include "tests/graphics/ImageFixtures.h"

namespace qav::e2e {
namespace {

using MediaKinds = PlayerTest;

// The database only names its picture and music, without extensions. The test supplies one PNG
// with alpha and one Ogg file under those names, so the picture and the sound can only come from
// these two. The window skin "Blue" isn't written here and has to be found under the --rtp folder.
TEST_F(MediaKinds, RgbaTitlePictureShowsAndOggTitleMusicPlays) {
  TLcfDataBase database;
  database.system.systemGraphic = "Blue";
  database.system.titlePicture = "Glass";
  database.system.titleMusic.fileName = "Theme";
  platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), database.SaveToBytes());

  // 320 x 240 RGBA: the left half a half-clear teal (alpha 200), the right half orange.
  test::Bytes rows;
  // A PNG row starts with its filter byte, here 0 for unfiltered, so a row is 1 + 320 * 4 = 1281
  // bytes. Leaving that byte out would shift all the pixels after it.
  for (int y = 0; y < 240; ++y) {
    rows.push_back(0);
    for (int x = 0; x < 320; ++x) {
      if (x < 160) rows.insert(rows.end(), {0, 128, 128, 200});
      else rows.insert(rows.end(), {255, 128, 0, 255});
    }
  }
  fs::create_directories(root_ / "game/Title");
  fs::create_directories(root_ / "game/Music");
  // Bit depth 8 with colour type 6 is RGBA; size and type must agree with the rows built above.
  platform::WriteFileAtomic(Path("game/Title/Glass.png"),
                            test::Concat({test::PngSignature(), test::PngIhdr(320, 240, 8, 6),
                                          test::PngChunk("IDAT", test::Deflate(rows)), test::PngChunk("IEND", {})}));
  // One second of 440 Hz, left and right interleaved: 44100 pairs, 88200 samples.
  std::vector<int16_t> tone;
  for (int i = 0; i < 44100; ++i) {
    const auto v = static_cast<int16_t>(std::lround(12000 * std::sin(2.0 * M_PI * 440.0 * i / 44100)));
    tone.insert(tone.end(), {v, v});
  }
  platform::WriteFileAtomic(Path("game/Music/Theme.ogg"), platform::EncodeVorbis(tone, 44100));

  const char* bin = std::getenv("QAV_BIN");
  const std::string args = "--game '" + Path("game") + "' --rtp '" + std::string(bin ? bin : "build/bin") +
                           "/RTP' --seed 1 --frames 120 --screenshot 120:" + Path("shot.png") + " --audio-out " +
                           Path("out.wav") + " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;
  const NimbraBitmap shot = Picture("shot.png");
  ASSERT_EQ(shot.Width, 320);
  // The screenshot keeps 5-6-5 colours: compare within their steps.
  const auto near = [](const TNimbraRgb& c, int r, int g, int b) {
    return std::abs(c.Red - r) <= 8 && std::abs(c.Green - g) <= 4 && std::abs(c.Blue - b) <= 8;
  };
  // A 24-bit row holds blue, green, red, hence the offsets 2, 1, 0; with a palette the row holds
  // indexes instead.
  const auto at = [&](int x, int y) {
    return shot.BitsPerPixel == 24
               ? TNimbraRgb{shot.Row(y)[3 * x + 2], shot.Row(y)[3 * x + 1], shot.Row(y)[3 * x]}
               : shot.Palette[shot.Row(y)[x]];
  };
  // One point in each half. Were the teal blended with black by its alpha, 128 would come out near
  // 128 * 200 / 255 = 100, well outside the steps allowed.
  EXPECT_TRUE(near(at(300, 200), 255, 128, 0));
  EXPECT_TRUE(near(at(20, 200), 0, 128, 128));  // alpha 200 counts as opaque

  const std::string wav = Read("out.wav");
  const TWaveData w = ReadWaveFile(std::span(reinterpret_cast<const uint8_t*>(wav.data()), wav.size()));
  double sum = 0;
  // Only the second half is measured, so silence or a fade at the start can't pull the figure
  // down. The tone's own RMS is 12000 / 1.414, about 8485, which leaves wide room above 1000. An
  // empty recording gives 0 / 0, which is not greater than 1000, and fails too.
  const size_t from = w.samples.size() / 2;
  for (size_t i = from; i < w.samples.size(); ++i) sum += double(w.samples[i]) * w.samples[i];
  EXPECT_GT(std::sqrt(sum / double(w.samples.size() - from)), 1000.0);
}

}  // namespace
}  // namespace qav::e2e
