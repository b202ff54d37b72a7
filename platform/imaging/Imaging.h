// Factories of the picture back ends: colour quantization on libimagequant.
#pragma once
#include <memory>

#include "platform/ColorQuantizer.h"

namespace qav::platform {

// A quantizer on libimagequant (never null: the library needs no set-up).
std::unique_ptr<ColorQuantizer> MakeColorQuantizer();

}  // namespace qav::platform
