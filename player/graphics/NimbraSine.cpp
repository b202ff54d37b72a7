// The byte-angle sine tables, computed once at start.
#include "player/graphics/NimbraSine.h"

#include <cmath>
#include <numbers>

namespace qav {
namespace {

std::array<long double, 256> MakeTable(bool cosine) {
  std::array<long double, 256> t{};
  for (int i = 0; i < 256; ++i) {
    const long double angle = i * std::numbers::pi_v<long double> / 128;
    t[i] = cosine ? std::cos(angle) : std::sin(angle);
  }
  return t;
}

}  // namespace

const std::array<long double, 256> Sine256 = MakeTable(false);
const std::array<long double, 256> Cosine256 = MakeTable(true);

}  // namespace qav
