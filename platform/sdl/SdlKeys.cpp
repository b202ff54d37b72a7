// Translation of SDL keys into the virtual-key numbers the game's key table uses.
#include "platform/sdl/SdlKeys.h"

#include "platform/Events.h"

namespace qav::platform {

// Turns one SDL key into a virtual-key number by trying four ranges and then a table of single
// keys. Letters and digits are matched by key code, which follows the layout: on a French keyboard
// the key labelled A gives kLetterA wherever it sits. The rest go by scan code.
int VirtualKeyFromSdl(SDL_Scancode sc, SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return vk::kLetterA + static_cast<int>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return vk::kDigit0 + static_cast<int>(key - SDLK_0);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::kF1 + (sc - SDL_SCANCODE_F1);
  // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own case below. Keypad 5 is four past
  // KP_1 and gives kNumPad0 + 1 + 4.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return vk::kNumPad0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return vk::kNumPad0;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::kMultiply;
    case SDL_SCANCODE_KP_PLUS: return vk::kAdd;
    case SDL_SCANCODE_KP_MINUS: return vk::kSubtract;
    case SDL_SCANCODE_KP_PERIOD: return vk::kDecimal;
    case SDL_SCANCODE_KP_DIVIDE: return vk::kDivide;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return vk::kEnter;
    // Left and right modifiers fold into one number, so a caller cannot tell which side was
    // pressed.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return vk::kShift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return vk::kCtrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return vk::kAlt;
    case SDL_SCANCODE_ESCAPE: return vk::kEscape;
    case SDL_SCANCODE_SPACE: return vk::kSpace;
    case SDL_SCANCODE_LEFT: return vk::kLeft;
    case SDL_SCANCODE_UP: return vk::kUp;
    case SDL_SCANCODE_RIGHT: return vk::kRight;
    case SDL_SCANCODE_DOWN: return vk::kDown;
    case SDL_SCANCODE_INSERT: return vk::kInsert;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_DELETE: return 46;
    default: return 0;
  }
}

}  // namespace qav::platform
