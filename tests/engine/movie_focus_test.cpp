// A movie while the window loses the focus: its pictures and its sound stand still
// together and go on together when the focus comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "player/audio/Sonvale.h"
#include "player/engine/NimbraDraw.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

constexpr int kPictures = 30;           // one second at 30 pictures a second
constexpr int kSoundFrames = 48000;     // one second of sound
constexpr int16_t kLevel = 1000;        // every sample of the movie's sound
constexpr int kFocusLostAtFrame = 10;   // the window loses the focus in this frame's wait
constexpr int kWaitsWhileInactive = 50; // 5 seconds, far longer than the sound

// A second of tiny pictures and a second of steady sound, all decoded at once.
class SteadyMovie : public platform::MovieDecoder {
public:
  bool Open(const std::string&, std::string*) override { return true; }
  int Width() const override { return 8; }
  int Height() const override { return 8; }
  double FramesPerSecond() const override { return 30.0; }
  void SetOutputSize(int width, int height) override { width_ = width, height_ = height; }
  bool NextPicture(std::vector<uint16_t>& pixels, double& timeMs) override {
    if (next_ >= kPictures) return false;
    pixels.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), static_cast<uint16_t>(next_));
    timeMs = next_ * 1000.0 / 30.0;
    ++next_;
    return true;
  }
  void DecodeSoundUntil(double) override {}
  void TakeSound(std::vector<int16_t>& out) override {
    if (given_) return;
    out.insert(out.end(), 2 * static_cast<size_t>(kSoundFrames), kLevel);
    given_ = true;
  }
  bool SoundEnded() const override { return given_; }

private:
  int width_ = 8, height_ = 8, next_ = 0;
  bool given_ = false;
};

// The platform's events with the window losing the focus in frame kFocusLostAtFrame and
// getting it back after kWaitsWhileInactive waits. The sound device runs in real time:
// before each look at the events it plays the virtual time that has passed, whether the
// game stands still or not, and keeps what it played.
class FocusAndSound : public platform::Events {
public:
  FocusAndSound(platform::Clock& clock, test::PulledDevice& device) : clock_(clock), device_(device) {}
  bool Poll(platform::Event& e) override {
    PlayUntilNow();
    if (state_ == kActive && frame >= kFocusLostAtFrame) {
      state_ = kInactive;
      lostAt = played.size();
      e = {platform::EventType::FocusLost, 0};
      return true;
    }
    if (state_ == kInactive && waitsInactive_ >= kWaitsWhileInactive) {
      state_ = kBack;
      gainedAt = played.size();
      e = {platform::EventType::FocusGained, 0};
      return true;
    }
    return false;
  }
  void Wait(uint32_t ms) override {
    if (state_ == kInactive) ++waitsInactive_;
    clock_.Sleep(ms);
  }
  bool IsKeyDown(int) override { return false; }

  void PlayUntilNow() {
    const uint64_t now = clock_.Milliseconds();
    if (now > playedMs_) {
      const std::vector<int16_t> sound = device_.Pull(static_cast<int>(now - playedMs_) * 48);
      played.insert(played.end(), sound.begin(), sound.end());
      playedMs_ = now;
    }
  }

  int frame = 0;
  std::vector<int16_t> played;  // everything the device played, interleaved
  size_t lostAt = 0, gainedAt = 0;

private:
  enum { kActive, kInactive, kBack } state_ = kActive;
  platform::Clock& clock_;
  test::PulledDevice& device_;
  uint64_t playedMs_ = 0;
  int waitsInactive_ = 0;
};

TEST(MovieFocus, TheSoundStandsStillWithThePicturesWhileAnotherProgramIsActive) {
  auto p = platform::CreateHeadlessPlatform({});
  test::PulledDevice device;
  SonvaleSetBackends({&device, nullptr, nullptr});
  ASSERT_TRUE(SonvaleInit());
  FocusAndSound events(*p.clock, device);
  TNimbraDraw draw(*p.clock, *p.display, events);
  draw.SetFrameRate(60);
  draw.SetMaxLag(20);
  draw.Initialize();
  draw.MakeMovie = [] { return std::make_unique<SteadyMovie>(); };
  int seen = 0;  // events that reached the game's own handler
  draw.OnEvent = [&seen](const platform::Event&) { ++seen; };
  draw.OnFrameEnd = [&events] { ++events.frame; };

  draw.PlayMovie("steady.mpg", 0, 0, 8, 8);
  events.PlayUntilNow();
  SonvaleFree();

  ASSERT_GT(events.gainedAt, events.lostAt);
  ASSERT_GT(events.lostAt, 0u);
  EXPECT_EQ(seen, 2);  // the game's handler still hears of the focus
  const auto sounding = [&events](size_t from, size_t to) {
    return std::count(events.played.begin() + static_cast<std::ptrdiff_t>(from),
                      events.played.begin() + static_cast<std::ptrdiff_t>(to), kLevel) / 2;
  };
  // Up to the loss of the focus the movie sounds; while the game stands still (five
  // seconds, enough to play the whole queue) nothing is heard; afterwards the rest plays.
  const auto before = sounding(0, events.lostAt);
  const auto meanwhile = sounding(events.lostAt, events.gainedAt);
  const auto after = sounding(events.gainedAt, events.played.size());
  EXPECT_GT(before, 0);
  EXPECT_EQ(meanwhile, 0);
  EXPECT_GT(after, 0);
  EXPECT_EQ(before + after, kSoundFrames);  // not a sample lost or repeated
  EXPECT_FALSE(draw.Playing());
}

}  // namespace
}  // namespace qav
