// Test helpers: a recording MIDI output, a hand-pulled audio device, and small file builders.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/MidiSynth.h"
#include "player/audio/AudioClock.h"

namespace qav::test {

// Records every message with the audio clock's millisecond when it was sent.
class RecordingSynth : public platform::MidiSynth {
public:
  // A short message is packed with the status in the low byte and the data bytes above it:
  // 0x007F3C90 is status 0x90, data 60 and 127. IsControl masks off the channel, so status 0xB3
  // matches as well as 0xB0.
  struct Message {
    int64_t ms;
    uint32_t shortMessage;  // 0 for system-exclusive messages
    std::vector<uint8_t> sysex;
    int Status() const { return static_cast<int>(shortMessage & 0xFF); }
    int Data1() const { return static_cast<int>((shortMessage >> 8) & 0xFF); }
    int Data2() const { return static_cast<int>((shortMessage >> 16) & 0xFF); }
    bool IsControl(int controller) const { return (Status() & 0xF0) == 0xB0 && Data1() == controller; }
  };
  // The clock is borrowed and must outlive its use here. Without one, every message is stamped 0
  // ms.
  explicit RecordingSynth(const TAudioClock* clock = nullptr) : clock_(clock) {}
  void ShortMessage(uint32_t m) override { messages.push_back({Now(), m, {}}); }
  // The bytes are copied, since a span does not keep the caller's buffer alive.
  void SysEx(std::span<const uint8_t> m) override { messages.push_back({Now(), 0, {m.begin(), m.end()}}); }
  void Reset() override { ++resets; }
  // The buffer is cleared and not left alone, so old samples in it cannot be heard as sound.
  void Render(std::span<float> out) override { std::fill(out.begin(), out.end(), 0.0f); }
  void SetClock(const TAudioClock* clock) { clock_ = clock; }

  std::vector<Message> messages;
  int resets = 0;

private:
  int64_t Now() const { return clock_ ? clock_->Ms() : 0; }
  const TAudioClock* clock_;
};

// An audio device pulled by hand, like the headless device but without a file.
class PulledDevice : public platform::AudioDevice {
public:
  // The callback is kept even when `openable` is false; only the return value reports the failure.
  bool Open(platform::AudioPull pull) override {
    pull_ = std::move(pull);
    return openable;
  }
  // Dropping the callback makes a later Pull return silence.
  void Close() override { pull_ = nullptr; }
  void Lock() override { ++locks; }
  void Unlock() override { --locks; }
  void FrameTick() override { Pull(platform::kSamplesPerFrame); }
  // Mixes `frames` sample frames and returns them (interleaved left/right).
  std::vector<int16_t> Pull(int frames) {
    // Two samples per frame, left then right. Starting from zeros gives silence when no callback
    // is set.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    if (pull_) pull_(out);
    return out;
  }
  bool openable = true;
  // Counts Lock calls minus Unlock calls, so it is 0 again when they are paired. Nothing blocks.
  int locks = 0;

private:
  platform::AudioPull pull_;
};

// An audio device that mixes on a thread of its own, like the sound card's callback.
class ThreadedDevice : public platform::AudioDevice {
public:
  // The thread uses this object's members, and destroying a std::thread that is still joinable
  // ends the program, so it must be joined first.
  ~ThreadedDevice() override { Close(); }
  // The callback and `running_` are set before the thread starts, because its loop reads both at
  // once. Close must come before a second Open.
  bool Open(platform::AudioPull pull) override {
    pull_ = std::move(pull);
    running_ = true;
    thread_ = std::thread([this] {
      std::vector<int16_t> out(256 * 2);
      while (running_) {
        // Held for the whole mix, so after Lock() returns no mix is running and none starts until
        // Unlock().
        std::lock_guard<std::mutex> lock(mutex_);
        pull_(out);
        ++pulls;
      }
    });
    return true;
  }
  // The flag is cleared first, or the join would never return. The joinable check allows repeated
  // calls. Do not call this while holding Lock(): the thread could be waiting for the mutex and
  // would never finish.
  void Close() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  void Lock() override { mutex_.lock(); }
  void Unlock() override { mutex_.unlock(); }
  void FrameTick() override {}
  std::atomic<int> pulls{0};

private:
  platform::AudioPull pull_;
  std::atomic<bool> running_{false};
  std::mutex mutex_;
  std::thread thread_;
};

// Standard MIDI File pieces.
inline std::vector<uint8_t> Vlq(uint32_t v) {
  // The lowest seven bits form the last byte, with its top bit clear; higher groups go in front
  // with the top bit set. 480 becomes 0x83 0x60, and 0 is still one byte.
  std::vector<uint8_t> out{static_cast<uint8_t>(v & 0x7F)};
  while (v >>= 7) out.insert(out.begin(), static_cast<uint8_t>((v & 0x7F) | 0x80));
  return out;
}
struct TrackBuilder {
  std::vector<uint8_t> bytes;
  // `delta` is in ticks since the previous event of this track. The event bytes go in unchecked,
  // so tests can leave out the status byte or write broken events.
  TrackBuilder& Event(uint32_t delta, std::initializer_list<uint8_t> event) {
    auto d = Vlq(delta);
    bytes.insert(bytes.end(), d.begin(), d.end());
    bytes.insert(bytes.end(), event);
    return *this;
  }
  TrackBuilder& End(uint32_t delta = 0) { return Event(delta, {0xFF, 0x2F, 0x00}); }
};
// Most significant byte first, as MIDI files need: 480 in two bytes is 0x01 0xE0.
inline void PutBe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes a 14-byte header of format 1, so the first track's tag is at offset 14, its length at 18
// to 21 and its data at 22. Tests that damage single bytes rely on these offsets.
inline std::vector<uint8_t> Smf(int division, const std::vector<std::vector<uint8_t>>& tracks) {
  std::vector<uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  PutBe(out, static_cast<uint32_t>(tracks.size()), 2);
  PutBe(out, static_cast<uint32_t>(division), 2);
  for (const auto& t : tracks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutBe(out, static_cast<uint32_t>(t.size()), 4);
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

// RIFF wave pieces.
inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  // Least significant byte first: 48000 in four bytes is 0x80 0xBB 0x00 0x00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// `id` needs four characters, hence the space in "fmt ". The size field leaves out the pad byte: a
// 3-byte body is written with size 3 but takes 12 bytes in all.
inline std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(id, id + 4);
  PutLe(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) out.push_back(0);  // pad byte
  return out;
}
// Negative arguments mean "work it out": 16-bit mono at 22050 gives blockAlign 2 and avgBytes
// 44100. Passing a value lets a test write a header that contradicts itself.
inline std::vector<uint8_t> FmtBody(int tag, int channels, int rate, int bits, int blockAlign = -1,
                                    int avgBytes = -1) {
  if (blockAlign < 0) blockAlign = channels * bits / 8;
  if (avgBytes < 0) avgBytes = rate * blockAlign;
  std::vector<uint8_t> b;
  PutLe(b, static_cast<uint32_t>(tag), 2);
  PutLe(b, static_cast<uint32_t>(channels), 2);
  PutLe(b, static_cast<uint32_t>(rate), 4);
  PutLe(b, static_cast<uint32_t>(avgBytes), 4);
  PutLe(b, static_cast<uint32_t>(blockAlign), 2);
  PutLe(b, static_cast<uint32_t>(bits), 2);
  return b;
}
inline std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
  // The size counts "WAVE" and the chunks, but not the 8 bytes of tag and size before them.
  PutLe(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
// 16-bit mono PCM: a sine of `amplitude` at `hz`, `frames` long.
inline std::vector<uint8_t> SineWave(int rate, int frames, double hz = 440.0, double amplitude = 16000.0) {
  std::vector<uint8_t> data;
  for (int i = 0; i < frames; ++i) {
    // `amplitude` must stay within 32767 to fit a 16-bit sample.
    const auto s = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hz * i / rate)));
    PutLe(data, static_cast<uint16_t>(s), 2);
  }
  return Riff({Chunk("fmt ", FmtBody(1, 1, rate, 16)), Chunk("data", data)});
}

// Root-mean-square of one side (0 left, 1 right) of interleaved stereo.
inline double Rms(const std::vector<int16_t>& stereo, int side) {
  double sum = 0;
  size_t n = 0;
  // Stepping by two stays on one side. Squares are summed as doubles, and an empty input gives 0
  // instead of a division by zero.
  for (size_t i = static_cast<size_t>(side); i < stereo.size(); i += 2, ++n) sum += double(stereo[i]) * stereo[i];
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// A fresh folder under the temporary folder, removed with the object.
class TempDir {
public:
  // The random number separates test processes running at once; the counter separates objects
  // within one process.
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("qav_audio_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const auto p = (path_ / name).string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

// True when a command-line tool is installed (used to make reference files at test time).
inline bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace qav::test
