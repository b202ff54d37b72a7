// The demo's opening end to end: the village under a dusk tint with rain and the vale's
// caption drawn as a picture, then the package's Sunrise movie framed over it while the game
// stands still, then the caption rising and fading away while the tint lifts. Parts of the
// screenshots are compared with small references beside this test; the tint, the rain and
// the caption are also measured.
//
// QAV_UPDATE_REFERENCES=1 rewrites the references from the current run (a change of the
// village, the opening or the movie moves the pictures; look at them before keeping).
#include <array>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

struct Area {
  int x, y, width, height;
};

// Frames: 190 tinted and raining, just before the movie; 300 and 301 in the movie; 495 halfway
// through the caption's fade (which runs with the tint's lift from the movie's end, 120
// frames); 572 the same village after the tint has lifted (the first message shows at the top).
constexpr int kRain = 190, kRainBefore = 185, kMovie = 300, kFading = 495, kClear = 572;
// The forest along the bottom of the screen, left of the caption: nothing walks there.
constexpr Area kForest{0, 208, 176, 32};
constexpr Area kMovieRect{64, 48, 192, 144};
// The caption (136 x 40, centred on (248, 214)) and the room it rises into.
constexpr Area kCaption{176, 186, 144, 52};

const uint8_t* Pixel(const NimbraBitmap& b, int x, int y) { return b.Row(y) + 3 * static_cast<size_t>(x); }

// Mean red, green, blue over an area of a 24-bit screenshot.
std::array<double, 3> Mean(const NimbraBitmap& b, const Area& a) {
  std::array<double, 3> sum{};
  for (int y = a.y; y < a.y + a.height; ++y)
    for (int x = a.x; x < a.x + a.width; ++x)
      for (int c = 0; c < 3; ++c) sum[static_cast<size_t>(c)] += Pixel(b, x, y)[2 - c];
  for (double& s : sum) s /= a.width * a.height;
  return sum;
}

// Pixels of the caption's gilt letters (255, 216, 96), as the 16-bit screen shows them.
int GiltPixels(const NimbraBitmap& b, const Area& a) {
  int n = 0;
  for (int y = a.y; y < a.y + a.height; ++y)
    for (int x = a.x; x < a.x + a.width; ++x) {
      const uint8_t* p = Pixel(b, x, y);
      n += std::abs(p[2] - 255) <= 8 && std::abs(p[1] - 216) <= 8 && std::abs(p[0] - 96) <= 8;
    }
  return n;
}

int Differing(const NimbraBitmap& a, const NimbraBitmap& b, const Area& area, const Area* except = nullptr) {
  int n = 0;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      if (except && x >= except->x && x < except->x + except->width && y >= except->y &&
          y < except->y + except->height)
        continue;
      n += std::memcmp(Pixel(a, x, y), Pixel(b, x, y), 3) != 0;
    }
  return n;
}

class Intro : public PlayerTest {};

TEST_F(Intro, TheVillageIsTintedAndRainyAndTheSunriseMoviePlaysFramedOverIt) {
  const char* source = std::getenv("QAV_SOURCE");
  const fs::path build = BinFolder();
  const fs::path game = DemoGameFolder();
  if (!fs::exists(game / "QAV_RT.ldb")) GTEST_SKIP() << "the demo game is not built";
  Write("script.txt", "60 Decision tap\n");
  std::string args = "--game '" + game.string() + "' --rtp '" + (build / "RTP").string() + "' --seed 1 --input '" +
                     Path("script.txt") + "' --frames " + std::to_string(kClear) + " --log '" + Path("log.jsonl") + "'";
  for (int f : {kRainBefore, kRain, kMovie, kMovie + 1, kFading, kClear})
    args += " --screenshot " + std::to_string(f) + ":" + Path("shot" + std::to_string(f) + ".png");
  args += " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;
  const auto shot = [this](int f) { return Picture("shot" + std::to_string(f) + ".png"); };
  const NimbraBitmap rain = shot(kRain), before = shot(kRainBefore), movie = shot(kMovie), next = shot(kMovie + 1),
                     fading = shot(kFading), clear = shot(kClear);
  ASSERT_EQ(rain.BitsPerPixel, 24);

  // The movie runs where the demo's tests expect it, as long as they expect.
  std::smatch m;
  const std::string log = Read("log.jsonl");
  ASSERT_TRUE(std::regex_search(log, m, std::regex("\\{\"frame\":([0-9]+),\"event\":\"movie\",\"file\":\"Sunrise.mpg\","
                                                   "\"frames\":([0-9]+)\\}")))
      << log;
  EXPECT_EQ(std::stoi(m[2]), kIntroMovieFrames);
  EXPECT_EQ(std::stoi(m[1]) - std::stoi(m[2]), kIntroMovieFrame);  // written the frame after its last

  // The dusk tint (60, 60, 90): red and green at about 60 %, blue at about 90 % of the
  // same forest once the tint has lifted.
  const auto dusk = Mean(rain, kForest), day = Mean(clear, kForest);
  EXPECT_LT(dusk[0], 0.7 * day[0]);
  EXPECT_LT(dusk[1], 0.7 * day[1]);
  EXPECT_GT(dusk[2], 0.8 * day[2]);
  // The rain falls through the still forest; while the movie plays, the game stands still
  // around it, rain and all.
  EXPECT_GT(Differing(before, rain, kForest), 50);
  EXPECT_EQ(Differing(movie, next, Area{0, 0, 320, 240}, &kMovieRect), 0);
  EXPECT_GT(Differing(movie, rain, kMovieRect), kMovieRect.width * kMovieRect.height / 2);
  // The caption shows in full over the dusk and stays beside the movie; halfway through its
  // fade its letters are blended with the village (the reference shows them), after it
  // they are gone.
  const int gilt = GiltPixels(rain, kCaption);
  EXPECT_GT(gilt, 300);
  EXPECT_EQ(GiltPixels(movie, kCaption), gilt);
  EXPECT_EQ(GiltPixels(fading, kCaption), 0);
  EXPECT_EQ(GiltPixels(clear, kCaption), 0);

  const struct {
    const NimbraBitmap& picture;
    Area area;
    const char* name;
  } parts[] = {
      {rain, {0, 160, 160, 80}, "intro_rain"},        // tinted trees, grass and rain
      {movie, {48, 96, 224, 64}, "intro_movie"},      // the sun over the hills, the village at its sides
      {rain, {kCaption.x, kCaption.y, kCaption.width, kCaption.height}, "intro_caption"},      // over the rain
      {fading, {kCaption.x, kCaption.y, kCaption.width, kCaption.height}, "intro_caption_fading"},  // half gone, higher
  };
  const fs::path references = fs::path(source ? source : ".") / "tests" / "e2e" / "story";
  for (const auto& p : parts)
    ExpectReference(Crop(p.picture, p.area.x, p.area.y, p.area.width, p.area.height),
                    references / (std::string(p.name) + ".png"));

}

}  // namespace
}  // namespace qav::e2e
