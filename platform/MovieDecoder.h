// Movie decoder interface: a movie file's pictures as 5-6-5 images and its sound as 48 kHz stereo.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qav::platform {

// One open movie (AVI, MPG and whatever else the back end's libraries read). Everything
// runs on the game thread. Pictures come out scaled to the output size; the sound is
// decoded as the file is read and collected until TakeSound hands it over.
class MovieDecoder {
public:
  virtual ~MovieDecoder() = default;
  // Opens the file; false with `why` filled when it cannot be read or holds no video.
  virtual bool Open(const std::string& path, std::string* why) = 0;
  // The movie's own picture size and pictures per second (valid after Open).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual double FramesPerSecond() const = 0;
  // The size of the pictures NextPicture gives: the movie's own until changed. Sizes
  // below 1 or above kMaxMovieSide are held to that range.
  virtual void SetOutputSize(int width, int height) = 0;
  // Decodes the next picture into `pixels` (output width x height, rows packed, 5-6-5)
  // and its time in milliseconds from the movie's start. False at the end of the video;
  // a packet that cannot be decoded is skipped.
  virtual bool NextPicture(std::vector<uint16_t>& pixels, double& timeMs) = 0;
  // Reads on until the sound is decoded up to `timeMs` (or the file ends); pictures met
  // meanwhile wait for NextPicture.
  virtual void DecodeSoundUntil(double timeMs) = 0;
  // Appends the sound decoded so far (interleaved left/right at kAudioRate) to `out`
  // and forgets it.
  virtual void TakeSound(std::vector<int16_t>& out) = 0;
  // True once the file's sound is decoded to its end (at once for a silent movie).
  virtual bool SoundEnded() const = 0;
};

inline constexpr int kMaxMovieSide = 2048;

}  // namespace qav::platform
