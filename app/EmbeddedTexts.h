// The English catalogue of the installer pair's texts, carried inside Setup and GameDelete.
#pragma once
#include <cstdint>
#include <span>

namespace qav {

std::span<const uint8_t> EnglishInstallerTexts();

}  // namespace qav
