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

}  // namespace

std::unique_ptr<MovieDecoder> MakeModuleMovieDecoder() {
  // Loaded once: the decoders it made may still be playing.
  static const auto module = LoadModuleFunctionAs<MovieModuleFunction>(kMovieModuleFile, kMovieModuleFunction);
  if (module.function)
    if (MovieDecoder* decoder = module.function()) return std::unique_ptr<MovieDecoder>(decoder);
  return std::make_unique<UnavailableMovieDecoder>(module.why.empty() ? "the movie module made no decoder" : module.why);
}

}  // namespace qav::platform
