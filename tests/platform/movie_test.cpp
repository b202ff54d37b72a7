// The movie back end: movies written with the MPEG-1 writer decode to their pictures, times
// and sound, the same on every run; files that are not movies are refused with a reason.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/AudioDevice.h"
#include "platform/movie/MovieBackends.h"

namespace qav::platform {
namespace {

namespace fs = std::filesystem;

// The count keeps PaintSolid within a byte: index 14 gives red 224 and blue 31, while index 16
// would wrap both. At 30 pictures a second, 15 pictures last half a second, as long as Tone().
constexpr int kPictures = 15;

// Picture i is one colour: red rising, blue falling, green fixed.
void PaintSolid(int index, std::vector<uint8_t>& rgb) {
  // Writing the bound as p + 2 < size() leaves an incomplete last triple alone and cannot wrap
  // below zero on an empty buffer, as size() - 2 would.
  for (size_t p = 0; p + 2 < rgb.size(); p += 3) {
    rgb[p] = static_cast<uint8_t>(index * 16);
    rgb[p + 1] = 128;
    rgb[p + 2] = static_cast<uint8_t>(255 - index * 16);
  }
}

// Picture i is noise that changes with i: every picture costs many bytes.
void PaintNoise(int index, std::vector<uint8_t>& rgb) {
  // A xorshift generator seeded from the index alone, so a picture has the same noise on every
  // run. The state must not be zero, because it would then stay zero; this seed plus a small index
  // never is.
  uint32_t x = 2463534242u + static_cast<uint32_t>(index);
  for (uint8_t& b : rgb) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
}

// Half a second of a 440 Hz tone at 44.1 kHz.
std::vector<int16_t> Tone() {
  std::vector<int16_t> s;
  for (int i = 0; i < 22050; ++i) {
    // The product is a double before the division, so no integer division cuts the phase short. A
    // peak of 8000 gives an RMS of about 5657, well above the 3000 the first test asks for.
    const auto v = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 440.0 * i / 44100)));
    // The value goes in twice, for left and right, so 22050 sample pairs become 44100 interleaved
    // values.
    s.insert(s.end(), {v, v});
  }
  return s;
}

// pictures[i] and times[i] belong together; times are in milliseconds, and sound is the
// interleaved stereo of the whole movie.
struct Decoded {
  std::vector<std::vector<uint16_t>> pictures;
  std::vector<double> times;
  std::vector<int16_t> sound;
};

Decoded DecodeAll(MovieDecoder& movie) {
  Decoded d;
  std::vector<uint16_t> pixels;
  double time = 0;
  while (movie.NextPicture(pixels, time)) {
    d.pictures.push_back(pixels);
    d.times.push_back(time);
    // The same vector is passed on every call and the tests measure its total length, so this
    // relies on TakeSound adding to the end.
    movie.TakeSound(d.sound);
  }
  // Sound can run on after the last picture, so a limit far past the end of any fixture here
  // fetches the rest.
  movie.DecodeSoundUntil(1e9);
  movie.TakeSound(d.sound);
  return d;
}

class MovieFiles : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and clock ticks together give each test a folder of its own, so parallel runs do
    // not delete each other's files.
    root_ = fs::temp_directory_path() / (std::string("qav_movie_") + info->name() + "_" +
                                         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  // Returns the full path of the written movie. A failed write is only recorded, since ASSERT
  // macros need a void function; the caller carries on. Both sides are multiples of 16, the MPEG-1
  // macroblock size.
  std::string WriteFixture(const std::string& name, bool withSound = true, const MoviePainter& paint = PaintSolid) {
    MovieFormat format;
    format.width = 64;
    format.height = 48;
    std::string why;
    const std::vector<int16_t> sound = withSound ? Tone() : std::vector<int16_t>{};
    EXPECT_TRUE(WriteMovie(Path(name), format, kPictures, paint, sound, &why)) << why;
    return Path(name);
  }
  fs::path root_;
};

TEST_F(MovieFiles, MpgAndAviDecodeToTheirPicturesTimesAndSound) {
  for (const char* name : {"clip.mpg", "clip.avi"}) {
    SCOPED_TRACE(name);
    const std::string path = WriteFixture(name);
    auto movie = MakeMovieDecoder();
    std::string why;
    ASSERT_TRUE(movie->Open(path, &why)) << why;
    EXPECT_EQ(movie->Width(), 64);
    EXPECT_EQ(movie->Height(), 48);
    EXPECT_NEAR(movie->FramesPerSecond(), 30.0, 0.01);
    const Decoded d = DecodeAll(*movie);
    ASSERT_EQ(d.pictures.size(), static_cast<size_t>(kPictures));
    for (int i = 0; i < kPictures; ++i) {
      // Times count from zero: picture 3 is due at 100 ms.
      EXPECT_NEAR(d.times[i], i * 1000.0 / 30.0, 1.0) << "picture " << i;
      ASSERT_EQ(d.pictures[i].size(), 64u * 48u);
      // The centre pixel, row 24 and column 32, is at 24 * 64 + 32 = 1568; rows follow each other
      // without padding.
      const uint16_t c = d.pictures[i][24 * 64 + 32];
      // Pixels are RGB565, scaled back to 0-255 here. Picture 8 is painted with red 128, which
      // five bits hold as 16, read back as 131; the tolerance covers this rounding and the lossy
      // coding.
      EXPECT_NEAR((c >> 11) * 255 / 31, i * 16, 14) << "red of picture " << i;
      EXPECT_NEAR(((c >> 5) & 63) * 255 / 63, 128, 10) << "green of picture " << i;
      EXPECT_NEAR((c & 31) * 255 / 31, 255 - i * 16, 14) << "blue of picture " << i;
    }
    EXPECT_TRUE(movie->SoundEnded());
    // Half a second at 48 kHz stereo (the MP2 stream pads its last packet).
    EXPECT_NEAR(static_cast<double>(d.sound.size() / 2), 0.5 * kAudioRate, 0.05 * kAudioRate);
    double sum = 0;
    for (size_t i = 0; i < d.sound.size() / 2; ++i) sum += double(d.sound[i]) * d.sound[i];
    EXPECT_GT(std::sqrt(sum / double(d.sound.size() / 2)), 3000.0);
  }
}

TEST_F(MovieFiles, DecodingTwiceGivesTheSamePicturesAndSoundAndTheOutputSizeScales) {
  const std::string path = WriteFixture("clip.mpg");
  auto first = MakeMovieDecoder();
  auto second = MakeMovieDecoder();
  ASSERT_TRUE(first->Open(path, nullptr));
  ASSERT_TRUE(second->Open(path, nullptr));
  // Half the width and twice the height, so shrinking, stretching and a changed aspect are all
  // exercised at once.
  first->SetOutputSize(32, 96);
  second->SetOutputSize(32, 96);
  const Decoded a = DecodeAll(*first);
  const Decoded b = DecodeAll(*second);
  ASSERT_EQ(a.pictures.size(), static_cast<size_t>(kPictures));
  EXPECT_EQ(a.pictures[0].size(), 32u * 96u);
  EXPECT_TRUE(a.pictures == b.pictures);
  EXPECT_TRUE(a.sound == b.sound);
  // The writer too gives the same bytes for the same input.
  const std::string again = WriteFixture("again.mpg");
  std::ifstream x(path, std::ios::binary), y(again, std::ios::binary);
  // The empty braces are end-of-stream iterators. With both ends given, std::equal also fails when
  // one file is merely the start of the other.
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(x), {}, std::istreambuf_iterator<char>(y), {}));
}

TEST_F(MovieFiles, ASilentMovieHasEndedSoundAndACutMovieEndsEarlyWithoutHarm) {
  auto silent = MakeMovieDecoder();
  ASSERT_TRUE(silent->Open(WriteFixture("silent.mpg", false), nullptr));
  EXPECT_TRUE(silent->SoundEnded());
  EXPECT_EQ(DecodeAll(*silent).pictures.size(), static_cast<size_t>(kPictures));

  // Noise hardly compresses and there is no sound, so picture data fills the file and a cut at
  // half its size falls among the pictures.
  const std::string whole = WriteFixture("whole.mpg", false, PaintNoise);
  const auto size = fs::file_size(whole);
  fs::copy_file(whole, Path("cut.mpg"));
  fs::resize_file(Path("cut.mpg"), size / 2);
  auto cut = MakeMovieDecoder();
  ASSERT_TRUE(cut->Open(Path("cut.mpg"), nullptr));
  const size_t pictures = DecodeAll(*cut).pictures.size();
  EXPECT_LT(pictures, static_cast<size_t>(kPictures));
  EXPECT_GT(pictures, 0u);
}

TEST_F(MovieFiles, FilesThatAreNotMoviesAreRefusedWithAReason) {
  // The unnamed stream closes at the end of the statement, so the text is on disk before a decoder
  // opens it.
  std::ofstream(Path("text.avi")) << "This is not a movie, only a note with an .avi name.\n";
  std::ofstream(Path("empty.mpg"));
  {
    std::ofstream noise(Path("noise.mpg"), std::ios::binary);
    for (int i = 0; i < 4096; ++i) noise.put(static_cast<char>((i * 7919) >> 3));
  }
  fs::create_directories(Path("folder.avi"));
  for (const char* name : {"text.avi", "empty.mpg", "noise.mpg", "folder.avi", "missing.mpg"}) {
    auto movie = MakeMovieDecoder();
    std::string why;
    EXPECT_FALSE(movie->Open(Path(name), &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
    std::vector<uint16_t> pixels;
    double time = 0;
    // A decoder whose Open failed must still answer NextPicture, with false.
    EXPECT_FALSE(movie->NextPicture(pixels, time)) << name;
  }
}

TEST_F(MovieFiles, TheWriterRefusesOddSizes) {
  MovieFormat format;
  format.width = 63;
  std::string why;
  EXPECT_FALSE(WriteMovie(Path("odd.mpg"), format, 3, PaintSolid, {}, &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace qav::platform
