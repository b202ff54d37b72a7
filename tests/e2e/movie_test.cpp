// Movies end to end: an event plays a movie of the game's Movie folder over the map, the
// same frames and sound on every run, then goes on with a sound effect; a movie that is
// broken or missing is warned about (an error with --strict-assets) and the list goes on
// with the sounds working. The player decodes through its movie module (loaded on the first
// movie from beside the program); a player without a usable module treats every movie
// like one that cannot be read.
#include <cmath>
#include <cstring>
#include <regex>

#include "platform/movie/MovieBackends.h"
#include "player/audio/WaveFile.h"
#include "player/data/LD_Map.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

constexpr int kPictures = 12;  // 0.4 s at 30 pictures per second
constexpr int kLeft = 40, kTop = 24, kWidth = 64, kHeight = 48;
constexpr int kLastShot = 240;

// Picture i is one colour: red rising, blue falling.
void PaintSolid(int index, std::vector<uint8_t>& rgb) {
  for (size_t p = 0; p + 2 < rgb.size(); p += 3) {
    rgb[p] = static_cast<uint8_t>(index * 20);
    rgb[p + 1] = 96;
    rgb[p + 2] = static_cast<uint8_t>(255 - index * 20);
  }
}

// 16-bit stereo PCM in a RIFF wave file.
std::string WaveBytes(const std::vector<int16_t>& samples, int rate) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(2) + u32(uint32_t(rate)) +
                    u32(uint32_t(rate) * 4) + u16(4) + u16(16) + "data" + u32(bytes);
  out.append(reinterpret_cast<const char*>(samples.data()), bytes);
  return out;
}

std::vector<int16_t> Tone(double hz, int rate, double seconds) {
  std::vector<int16_t> s;
  for (int i = 0; i < static_cast<int>(rate * seconds); ++i) {
    const auto v = static_cast<int16_t>(std::lround(9000 * std::sin(2 * M_PI * hz * i / rate)));
    s.insert(s.end(), {v, v});
  }
  return s;
}

class Movies : public PlayerTest {
protected:
  // A game on map 1 whose autorun event puts (kLeft, kTop) in variables 1 and 2, plays movie
  // `movie` in the rectangle those variables place, plays the sound "Ding" and erases itself.
  void WriteGame(const std::string& movie) {
    TLcfMapTree tree;
    tree.GetOrCreate(1).nodeType = kNodeMap;
    tree.startPositions.positions[TLcfMapStartPosition::kParty] = {1, 2, 3};
    ASSERT_TRUE(platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), tree.SaveToBytes()));
    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(20, 15);
    TLcfEventPageItem& page = *map.events.GetOrCreate(1).pages.ItemAt(0);
    page.trigger = 3;  // autorun
    page.commands.lines = {{10220, 0, "", {0, 1, 1, 0, 0, kLeft}},
                           {10220, 0, "", {0, 2, 2, 0, 0, kTop}},
                           {11560, 0, movie, {1, 1, 2, kWidth, kHeight}},
                           {11550, 0, "Ding", {100, 100, 50}},
                           {12320, 0, "", {}},
                           {0, 0, "", {}}};
    ASSERT_TRUE(platform::WriteFileAtomic(Path("game/Map0001.lmu"), map.SaveToBytes()));
    Write("game/Sound/Ding.wav", WaveBytes(Tone(880, 22050, 0.5), 22050));
  }
  void WriteMovie(const std::string& name) {
    platform::MovieFormat format;
    format.width = kWidth;
    format.height = kHeight;
    std::string why;
    fs::create_directories(root_ / "game/Movie");
    ASSERT_TRUE(platform::WriteMovie(Path("game/Movie/" + name), format, kPictures, PaintSolid,
                                     Tone(440, 44100, kPictures / 30.0), &why))
        << why;
  }
  // Runs the game to frame kLastShot with the title's new game at frame 60.
  int Play(const std::string& tag, const std::string& extra = "", bool everyShot = false) {
    Write("script.txt", "60 Decision tap\n");
    std::string args = "TestPlay --game '" + Path("game") + "' --seed 1 --input '" + Path("script.txt") + "' --frames " +
                       std::to_string(kLastShot) + " --log '" + Path(tag + ".log") + "' --audio-out '" +
                       Path(tag + ".wav") + "' " + extra;
    if (everyShot)
      for (int f = 150; f <= kLastShot; ++f)
        args += " --screenshot " + std::to_string(f) + ":'" + Path(tag + std::to_string(f) + ".png") + "'";
    return Run(args, program_);
  }
  // A copy of the player in a folder of its own, beside `module` (if any) as its movie module.
  void UsePlayerCopy(const std::string& module) {
    fs::create_directories(root_ / "bin");
    const fs::path copy = root_ / "bin/QAV_RT";
    std::error_code ec;
    fs::create_hard_link(Binary(), copy, ec);  // the same file under another folder, if it may
    if (ec) fs::copy_file(Binary(), copy);
    if (!module.empty()) Write("bin/qav-rt-movie.so", module);
    program_ = copy.string();
  }
  // The frames of the log's "movie" line: the first frame it showed and how many (the line
  // is written in the frame after its last).
  std::pair<int, int> MovieFrames(const std::string& tag) const {
    std::smatch m;
    const std::string log = Read(tag + ".log");
    if (!std::regex_search(log, m, std::regex("\\{\"frame\":([0-9]+),\"event\":\"movie\",[^}]*\"frames\":([0-9]+)")))
      return {0, 0};
    const int last = std::stoi(m[1]), count = std::stoi(m[2]);
    return {last - count, count};
  }
  std::string program_;  // the player to run; empty: the build's
  // RMS of the recorded sound over frames [from, to). The recording begins with the 20
  // frames the start-up's reset waits before frame 1.
  double Loudness(const std::string& tag, int from, int to) const {
    const std::string wav = Read(tag + ".wav");
    const TWaveData w = ReadWaveFile(std::span(reinterpret_cast<const uint8_t*>(wav.data()), wav.size()));
    constexpr int kLead = 20;
    const size_t a = static_cast<size_t>(from - 1 + kLead) * 1600;
    const size_t b = std::min(w.samples.size(), static_cast<size_t>(to - 1 + kLead) * 1600);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(w.samples[i]) * w.samples[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
  }
};

TEST_F(Movies, AMoviePlaysItsPicturesInItsRectangleTheSameOnEveryRunThenTheListGoesOn) {
  WriteGame("Clip");
  WriteMovie("Clip.mpg");
  ASSERT_EQ(Play("a", "", true), 0) << stderr_;
  ASSERT_EQ(Play("b", "", true), 0) << stderr_;
  const auto [start, count] = MovieFrames("a");
  ASSERT_GT(start, 150) << Read("a.log");
  // The pictures' 0.4 s and their sound's, then the list goes on.
  EXPECT_GE(count, 2 * kPictures);
  EXPECT_LE(count, 2 * kPictures + 6);
  ASSERT_LT(start + count + 20, kLastShot);
  for (int f = 150; f <= kLastShot; ++f)
    EXPECT_EQ(Read("a" + std::to_string(f) + ".png"), Read("b" + std::to_string(f) + ".png")) << "frame " << f;
  EXPECT_EQ(Read("a.wav"), Read("b.wav"));

  // Picture k shows for the two frames from start + 2k, inside the rectangle only; the
  // map around it stands still.
  const NimbraBitmap before = Picture("a" + std::to_string(start - 1) + ".png");
  for (int k = 0; k < kPictures; ++k) {
    SCOPED_TRACE("picture " + std::to_string(k));
    const NimbraBitmap shot = Picture("a" + std::to_string(start + 2 * k) + ".png");
    ASSERT_EQ(shot.BitsPerPixel, 24);
    const uint8_t* centre = shot.Row(kTop + kHeight / 2) + 3 * (kLeft + kWidth / 2);
    EXPECT_NEAR(centre[2], k * 20, 16);
    EXPECT_NEAR(centre[1], 96, 10);
    EXPECT_NEAR(centre[0], 255 - k * 20, 16);
    for (int y : {kTop - 1, kTop + kHeight}) EXPECT_EQ(0, std::memcmp(shot.Row(y), before.Row(y), 320 * 3)) << y;
  }
  // The movie's tone while it plays; the sound effect after it, on the wave player it got back.
  EXPECT_GT(Loudness("a", start + 1, start + 2 * kPictures), 2000.0);
  EXPECT_LT(Loudness("a", start - 20, start), 100.0);
  EXPECT_GT(Loudness("a", start + count + 1, start + count + 20), 2000.0);
  EXPECT_EQ(stderr_.find("warning"), std::string::npos) << stderr_;
}

TEST_F(Movies, F12DuringAMovieStopsItAndRestartsTheGame) {
  WriteGame("Clip");
  WriteMovie("Clip.mpg");
  ASSERT_EQ(Play("whole"), 0) << stderr_;
  const int start = MovieFrames("whole").first;
  ASSERT_GT(start, 0);
  // F12 six frames in: the movie and its sound stop, and the restart begins with the title,
  // where the sound effect never plays.
  Write("script.txt", "60 Decision tap\n" + std::to_string(start + 6) + " F12 tap\n");
  ASSERT_EQ(Run("TestPlay --game '" + Path("game") + "' --seed 1 --input '" + Path("script.txt") + "' --frames " +
                std::to_string(kLastShot) + " --log '" + Path("reset.log") + "' --audio-out '" + Path("reset.wav") + "'"),
            0)
      << stderr_;
  EXPECT_EQ(MovieFrames("reset"), std::make_pair(start, 6));
  EXPECT_GT(Loudness("reset", start + 1, start + 6), 2000.0);
  EXPECT_LT(Loudness("reset", start + 7, kLastShot), 100.0);
}

TEST_F(Movies, ABrokenOrMissingMovieIsWarnedAboutAndPassedOverUnlessAssetsAreStrict) {
  struct Case {
    const char* what;
    bool present;
    const char* warning;
  } cases[] = {
      {"broken", true, "warning: cannot use Movie/Clip"},
      {"missing", false, "warning: missing file Movie/Clip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "game/Movie");
    WriteGame("Clip");
    if (c.present) Write("game/Movie/Clip.avi", "RIFF....AVI LIST but nothing a movie library can read\n");
    ASSERT_EQ(Play(c.what), 0) << stderr_;
    EXPECT_NE(stderr_.find(c.warning), std::string::npos) << stderr_;
    EXPECT_EQ(MovieFrames(c.what).second, 0);
    // The list went on: the sound effect plays on the wave player made again.
    EXPECT_GT(Loudness(c.what, 150, kLastShot), 1000.0);

    EXPECT_EQ(Play(std::string(c.what) + "_strict", "--strict-assets"), 1);
    EXPECT_NE(stderr_.find("Movie Error"), std::string::npos) << stderr_;
  }
}

TEST_F(Movies, WithoutAUsableMovieModuleMoviesArePassedOverNamingTheModule) {
  struct Case {
    const char* what;
    const char* module;  // the file beside the player; empty: none
    const char* warning;
  } cases[] = {
      {"missing", "", "qav-rt-movie.so not found (looked at "},
      {"unloadable", "not a library\n", "cannot load module "},
  };
  WriteGame("Clip");
  WriteMovie("Clip.mpg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "bin");
    UsePlayerCopy(c.module);
    ASSERT_EQ(Play(c.what), 0) << stderr_;
    EXPECT_NE(stderr_.find("warning: cannot use Movie/Clip"), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find(c.warning), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find(Path("bin/qav-rt-movie.so")), std::string::npos) << stderr_;
    EXPECT_EQ(MovieFrames(c.what).second, 0);
    EXPECT_GT(Loudness(c.what, 150, kLastShot), 1000.0);  // the list went on to the sound effect

    EXPECT_EQ(Play(std::string(c.what) + "_strict", "--strict-assets"), 1);
    EXPECT_NE(stderr_.find("Movie Error"), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find("qav-rt-movie.so"), std::string::npos) << stderr_;
  }
}

}  // namespace
}  // namespace qav::e2e
