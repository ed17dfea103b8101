#pragma once

#include <SDL_keycode.h>

#include <cstdint>

#include "host/common/key_press.h"

namespace vorn::host {

// The meaning of a key press in the window. Keys that type a character give nothing here: their
// character comes as text input (keys_of_text), so that no key arrives twice. The keypad's
// digits and point move the cursor while Num Lock is off.
Press interpret_press(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace vorn::host
