// Small numeric and character helpers used throughout the player.
#pragma once
#include <cstdint>

namespace qav {

// low when value < low (tested first), else high when value > high, else value.
constexpr int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// The ASCII letters A-Z and a-z only.
constexpr bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace qav
