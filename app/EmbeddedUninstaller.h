// The GameDelete program that Setup carries and writes out.
#pragma once
#include <cstdint>
#include <span>

namespace qav {

std::span<const uint8_t> EmbeddedUninstaller();

}  // namespace qav
