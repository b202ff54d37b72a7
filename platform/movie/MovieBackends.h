// Factories of the movie back ends on libavformat, libavcodec, libswscale and libswresample.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/MovieDecoder.h"

namespace qav::platform {

// A new movie decoder (never null). Only local files are read; the container must be one
// of the usual movie kinds (AVI, MPEG program or transport stream, raw MPEG video, ASF,
// QuickTime/MP4, Matroska).
std::unique_ptr<MovieDecoder> MakeMovieDecoder();

// What WriteMovie makes: MPEG-1 video of `width` x `height` (even sizes) at
// `framesPerSecond` (one of MPEG-1's rates: 24, 25, 30, 50, 60), with stereo sound at
// `soundRate` (32000, 44100 or 48000) when there is any.
struct MovieFormat {
  int width = 160;
  int height = 120;
  int framesPerSecond = 30;
  int soundRate = 44100;
};

// Fills picture `index` as 24-bit RGB rows (width x 3 bytes each, top row first).
using MoviePainter = std::function<void(int index, std::vector<uint8_t>& rgb)>;

// Writes a movie of `frameCount` pictures and the interleaved 16-bit stereo `sound`
// (none when empty). The container follows the file's extension: ".mpg" an MPEG-1
// program stream with MP2 sound, ".avi" AVI with 16-bit PCM sound. The same input gives
// the same bytes. False with `why` filled when the file cannot be written.
bool WriteMovie(const std::string& path, const MovieFormat& format, int frameCount, const MoviePainter& paint,
                std::span<const int16_t> sound, std::string* why);

}  // namespace qav::platform
