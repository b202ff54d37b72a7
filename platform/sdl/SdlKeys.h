// Translation of SDL keys into the virtual-key numbers the game's key table uses.
#pragma once
#include <SDL.h>

namespace qav::platform {

// 0 when the key has no virtual-key number here. Letters and digits follow the
// keyboard layout (as virtual keys do); everything else is the physical key.
int VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode);

}  // namespace qav::platform
