#include "host/window/window_keys.h"

#include <optional>

#include "host/cp437.h"
#include "host/pc_keys.h"

namespace vorn::host {

namespace {

Press key(console::Key k) {
    return Press{Press::Action::key, k};
}

// The keypad's digits and point move the cursor while Num Lock is off; with it on they type.
std::optional<console::Key> keypad_movement(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_7:
            return pc_keys::home;
        case SDLK_KP_8:
            return pc_keys::up;
        case SDLK_KP_9:
            return pc_keys::page_up;
        case SDLK_KP_4:
            return pc_keys::left;
        case SDLK_KP_6:
            return pc_keys::right;
        case SDLK_KP_1:
            return pc_keys::end;
        case SDLK_KP_2:
            return pc_keys::down;
        case SDLK_KP_3:
            return pc_keys::page_down;
        case SDLK_KP_0:
            return pc_keys::insert;
        case SDLK_KP_PERIOD:
            return pc_keys::del;
        default:
            return std::nullopt;
    }
}

}  // namespace

Press interpret_press(SDL_Keycode code, std::uint16_t modifiers) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    switch (code) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            if (alt) return Press{Press::Action::toggle_fullscreen, {}};
            return key(pc_keys::enter);
        case SDLK_F11:
            return Press{Press::Action::toggle_fullscreen, {}};
        case SDLK_BACKSPACE:
            return key(pc_keys::backspace);
        case SDLK_ESCAPE:
            return key(pc_keys::escape);
        case SDLK_TAB:
            return key((modifiers & KMOD_SHIFT) != 0 ? pc_keys::back_tab : pc_keys::tab);
        case SDLK_UP:
            return key(pc_keys::up);
        case SDLK_DOWN:
            return key(pc_keys::down);
        case SDLK_LEFT:
            return key(pc_keys::left);
        case SDLK_RIGHT:
            return key(pc_keys::right);
        case SDLK_HOME:
            return key(pc_keys::home);
        case SDLK_END:
            return key(pc_keys::end);
        case SDLK_PAGEUP:
            return key(pc_keys::page_up);
        case SDLK_PAGEDOWN:
            return key(pc_keys::page_down);
        case SDLK_INSERT:
            return key(pc_keys::insert);
        case SDLK_DELETE:
            return key(pc_keys::del);
        case SDLK_F12:
            return key(pc_keys::function_key(12));
        default:
            break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F10)
        return key(pc_keys::function_key(static_cast<int>(code - SDLK_F1) + 1));
    if ((modifiers & KMOD_NUM) == 0) {
        if (const auto movement = keypad_movement(code)) return key(*movement);
    }
    return Press{};
}

std::vector<console::Key> keys_of_text(std::string_view utf8) {
    std::vector<console::Key> keys;
    for (const std::uint8_t code : cp437_codes(utf8))
        keys.push_back(console::Key{code, 0});
    return keys;
}

}  // namespace vorn::host
