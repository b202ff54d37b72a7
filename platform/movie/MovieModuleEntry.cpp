// The movie module's one exported function: the libav decoder behind MovieDecoder.
#include "platform/movie/MovieBackends.h"
#include "platform/movie/MovieModule.h"

// The name is kMovieModuleFunction's; everything else in the module stays hidden.
extern "C" __attribute__((visibility("default"))) qav::platform::MovieDecoder* qav_make_movie_decoder_1() {
  return qav::platform::MakeMovieDecoder().release();
}
