// qavtool sound FILE|FOLDER...: decodes music and sound files and prints kind, rate, channels
// and length, or names their error.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "platform/audio/AudioBackends.h"
#include "platform/Errors.h"
#include "platform/common/Files.h"
#include "player/audio/MidiFile.h"
#include "player/audio/WaveFile.h"
#include "tools/qavtool/Command.h"

namespace qav::tool {
namespace {

namespace fs = std::filesystem;

// Registers the "sound" subcommand. Run hands its arguments to DescribeFilesAndFolders, which
// applies the extension test only to files found below a folder, so a file named directly is
// examined whatever its extension. Describe then picks a decoder from the leading bytes rather
// than the name. MIDI and RIFF data go to their own readers, while Ogg and MP3 streams are decoded
// to the end by Stream, because their length comes from counting frames. A failure, whether thrown
// or returned as text, becomes one error line and a false result.
bool IsSoundName(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".mid" || ext == ".wav" || ext == ".mp3" || ext == ".ogg" || ext == ".opus";
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

// The bit depth is named only for PCM and float. A tag without a case still gets a line by its
// number, so tag 6 reads "WAV tag 6".
std::string WaveKind(const TWaveData& w) {
  switch (w.sourceTag) {
    case 1: return "WAV PCM " + std::to_string(w.sourceBits) + "-bit";
    case 2: return "WAV Microsoft ADPCM";
    case 3: return "WAV float " + std::to_string(w.sourceBits) + "-bit";
    case 17: return "WAV IMA ADPCM";
    case 85: return "WAV MP3";
    default: return "WAV tag " + std::to_string(w.sourceTag);
  }
}

// The length of a song: its ticks through the tempo changes (120 beats a minute until the first).
double MidiSeconds(const TMidiSong& song) {
  double seconds = 0;
  int64_t lastTick = 0;
  // Microseconds per beat: 500000 is half a second, hence 120 beats a minute.
  double tempo = 500000;
  for (const TMidiEvent& e : song.events) {
    // The gap before an event still runs at the old tempo, so the tempo changes only afterwards.
    // With 480 ticks per beat, 960 ticks at 500000 give 960 * 500000 / 1e6 / 480 = 1 second.
    seconds += static_cast<double>(e.tick - lastTick) * tempo / 1e6 / song.division;
    lastTick = e.tick;
    if (e.kind == MidiEventKind::Tempo && e.tempo > 0) tempo = e.tempo;
  }
  // Adds the silence between the last event and the end of the song. The clamp keeps an end tick
  // before the last event from shortening the result.
  return seconds + static_cast<double>(std::max<int64_t>(0, song.endTick - lastTick)) * tempo / 1e6 / song.division;
}

// Decodes a whole stream; "" with the line's text filled, or the error.
std::string Stream(std::unique_ptr<platform::Mp3Decoder> decoder, const std::vector<uint8_t>& bytes, const char* kind,
                   std::string& line) {
  // A missing decoder is reported in the same words as bytes it cannot open.
  if (!decoder || !decoder->OpenBytes(bytes)) return std::string("not a valid ") + kind + " stream";
  std::vector<int16_t> buffer(16384);
  int64_t frames = 0;
  // The samples are overwritten on each pass, since only the count matters; a read of zero ends
  // the stream.
  for (size_t n; (n = decoder->Read(buffer)) > 0;) frames += static_cast<int64_t>(n);
  // A stream that opens but yields nothing is an error, not a sound of 0.00 s. This also settles
  // the case before the length is worked out.
  if (frames == 0) return std::string("no sound in the ") + kind + " stream";
  line = std::string(kind) + ' ' + std::to_string(decoder->Rate()) + " Hz 2 ch " +
         Seconds(static_cast<double>(frames) / decoder->Rate());
  return "";
}

// True for bytes that look like text (a placeholder left where a sound should be).
bool LooksLikeText(const std::vector<uint8_t>& bytes) {
  // Empty input is not text, which leaves Describe to report it as an empty file.
  if (bytes.empty()) return false;
  const size_t n = std::min<size_t>(bytes.size(), 512);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = bytes[i];
    // Tab to carriage return (9 to 13) and bytes from 128 up pass, so UTF-8 and other code pages
    // count as text; one zero byte within the first 512 rules it out.
    if (c < 9 || (c > 13 && c < 32) || c == 127) return false;
  }
  return true;
}

// Accepts an ID3 tag or a frame header, whose first eleven bits are all set: 0xFF, then for
// example 0xFB, where 0xFB & 0xE0 is 0xE0.
bool IsMp3Start(const std::vector<uint8_t>& b) {
  return (b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') ||
         (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0);
}

// One line per file: "PATH: KIND RATE Hz CHANNELS ch LENGTH s" or "PATH: error: MESSAGE".
bool Describe(const std::string& path, std::ostream& out) {
  std::string line, error;
  try {
    const auto read = platform::ReadWholeFile(path);
    if (!read) throw Error("cannot read the file");
    const std::vector<uint8_t>& bytes = *read;
    // 64 bytes cover the signatures and the codec name in the first Ogg packet; the minimum keeps
    // the range inside shorter files.
    const std::string head(bytes.begin(), bytes.begin() + static_cast<long>(std::min<size_t>(bytes.size(), 64)));
    if (head.starts_with("MThd")) {
      const TMidiSong song = ReadMidiSong(bytes);
      if (song.events.empty()) throw Error("no events in the MIDI song");
      line = "MIDI " + std::to_string(song.division) + " ticks per beat " + Seconds(MidiSeconds(song));
    } else if (head.starts_with("RIFF")) {
      const TWaveData w = ReadWaveFileAnyKind(bytes, [] { return platform::MakeMp3Decoder(); });
      line = WaveKind(w) + ' ' + std::to_string(w.format.samplesPerSec) + " Hz " + std::to_string(w.channels) + " ch " +
             Seconds(static_cast<double>(w.Frames()) / w.format.samplesPerSec);
    } else if (head.starts_with("OggS") && head.find("\x01vorbis") != std::string::npos) {
      error = Stream(platform::MakeVorbisDecoder(), bytes, "Ogg Vorbis", line);
    } else if (head.starts_with("OggS") && head.find("OpusHead") != std::string::npos) {
      error = Stream(platform::MakeOpusDecoder(), bytes, "Opus", line);
    } else if (IsMp3Start(bytes)) {
      error = Stream(platform::MakeMp3Decoder(), bytes, "MP3", line);
    } else if (LooksLikeText(bytes)) {
      error = "not a sound file (text)";
    } else {
      error = bytes.empty() ? "empty file" : "not a sound file of a known kind";
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  // The error text alone decides the outcome, so an empty one means that line was filled.
  if (!error.empty()) {
    out << path << ": error: " << error << '\n';
    return false;
  }
  out << path << ": " << line << '\n';
  return true;
}

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return UsageError(*FindCommand("sound"), err);
  return DescribeFilesAndFolders(
      args, "sound", [](const std::string& path) { return IsSoundName(path); },
      [&out](const std::string& path) { return Describe(path, out); }, err);
}

const Registrar kSound{{"sound", "FILE|FOLDER...",
                        "decode music and sounds (MIDI, WAV of every kind, MP3, Ogg Vorbis, Opus; folders: every "
                        ".mid/.wav/.mp3/.ogg/.opus below them) and print kind, rate, channels and length, or the "
                        "error; exit 1 when any fails",
                        Run}};

}  // namespace
}  // namespace qav::tool
