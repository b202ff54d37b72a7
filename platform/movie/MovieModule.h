// The player's movie decoder, kept in a loadable module (qav-rt-movie.so, which links the libav
// libraries) so that the player maps those libraries only when a game plays its first movie.
#pragma once
#include <memory>

#include "platform/MovieDecoder.h"

namespace qav::platform {

// The module's file name, looked for as platform/modules/Modules.h says.
inline constexpr const char* kMovieModuleFile = "qav-rt-movie.so";
// The module's one function: a new decoder the caller owns (never null). The number changes
// whenever MovieDecoder's interface does, so a module of another version is refused.
inline constexpr const char* kMovieModuleFunction = "qav_make_movie_decoder_1";
using MovieModuleFunction = MovieDecoder* (*)();

// A new decoder from the module, loaded on the first call. When the module cannot be found
// or loaded, a decoder whose Open fails with the reason (the module's path and the loader's
// message), so the movie is passed over like one the libraries cannot read. Never null.
std::unique_ptr<MovieDecoder> MakeModuleMovieDecoder();

}  // namespace qav::platform
