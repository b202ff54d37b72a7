// The player's side of the movie module: loads it once and hands out its decoders.
#include <string>

#include "platform/modules/Modules.h"
#include "platform/movie/MovieModule.h"

namespace qav::platform {
namespace {

// Stands for the decoder when the module is missing: every movie fails to open, with why.
class UnavailableMovieDecoder final : public MovieDecoder {
public:
  explicit UnavailableMovieDecoder(std::string why) : why_(std::move(why)) {}
  bool Open(const std::string&, std::string* why) override {
    if (why) *why = why_;
    return false;
  }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  double FramesPerSecond() const override { return 25.0; }
  void SetOutputSize(int, int) override {}
  bool NextPicture(std::vector<uint16_t>&, double&) override { return false; }
  void DecodeSoundUntil(double) override {}
  void TakeSound(std::vector<int16_t>&) override {}
  bool SoundEnded() const override { return true; }

private:
  std::string why_;
};

struct LoadedModule {
  MovieModuleFunction make = nullptr;
  std::string why;
};

const LoadedModule& Module() {
  static const LoadedModule module = [] {
    LoadedModule m;
    m.make = reinterpret_cast<MovieModuleFunction>(LoadModuleFunction(kMovieModuleFile, kMovieModuleFunction, &m.why));
    return m;
  }();
  return module;
}

}  // namespace

std::unique_ptr<MovieDecoder> MakeModuleMovieDecoder() {
  const LoadedModule& m = Module();
  if (m.make)
    if (MovieDecoder* decoder = m.make()) return std::unique_ptr<MovieDecoder>(decoder);
  return std::make_unique<UnavailableMovieDecoder>(m.why.empty() ? "the movie module made no decoder" : m.why);
}

}  // namespace qav::platform
