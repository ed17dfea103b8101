#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key_queue.h"

namespace vorn::host {

// What one key press in the window does.
struct Press {
    enum class Action : std::uint8_t { none, key, toggle_fullscreen };
    Action action = Action::none;
    console::Key key{};  // with Action::key

    friend bool operator==(const Press&, const Press&) = default;
};

// The meaning of a key press. Keys that type a character give nothing here: their character
// comes as text input, so that no key arrives twice. Enter, Backspace, Esc and Tab give their
// control codes; the cursor, editing and function keys, and the keypad's with Num Lock off,
// code 0 and their PC scan codes. Alt+Enter and F11 switch full screen.
Press interpret_press(SDL_Keycode key, std::uint16_t modifiers);

// The keys of typed text: each character that has a PC code, in order.
std::vector<console::Key> keys_of_text(std::string_view utf8);

}  // namespace vorn::host
