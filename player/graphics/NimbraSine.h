// Sine and cosine of the byte angles (256 steps per full turn).
#pragma once
#include <array>

namespace qav {

// Sine256[i] = sin(i pi / 128), Cosine256[i] = cos(i pi / 128), in extended precision.
extern const std::array<long double, 256> Sine256;
extern const std::array<long double, 256> Cosine256;

}  // namespace qav
