/*
 * Turns an SDL key code and its modifier bits into a Press, with NamedKey as the step between. The
 * code goes through named_key, which falls back on keypad_movement while Num Lock is off, and a
 * key found there goes on with the Alt and Shift states to the interpret_press that takes a
 * NamedKey. A code that neither lookup knows gives an empty Press.
 */
#include "host/window/window_keys.h"

#include <optional>

namespace vorn::host {

namespace {

// The keypad's digits and point move the cursor while Num Lock is off; with it on they type.
std::optional<NamedKey> keypad_movement(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_7:
            return NamedKey::home;
        case SDLK_KP_8:
            return NamedKey::up;
        case SDLK_KP_9:
            return NamedKey::page_up;
        case SDLK_KP_4:
            return NamedKey::left;
        case SDLK_KP_6:
            return NamedKey::right;
        case SDLK_KP_1:
            return NamedKey::end;
        case SDLK_KP_2:
            return NamedKey::down;
        case SDLK_KP_3:
            return NamedKey::page_down;
        case SDLK_KP_0:
            return NamedKey::insert;
        case SDLK_KP_PERIOD:
            return NamedKey::del;
        default:
            return std::nullopt;
    }
}

std::optional<NamedKey> named_key(SDL_Keycode key, std::uint16_t modifiers) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return NamedKey::enter;
        case SDLK_BACKSPACE:
            return NamedKey::backspace;
        case SDLK_ESCAPE:
            return NamedKey::escape;
        case SDLK_TAB:
            return NamedKey::tab;
        case SDLK_UP:
            return NamedKey::up;
        case SDLK_DOWN:
            return NamedKey::down;
        case SDLK_LEFT:
            return NamedKey::left;
        case SDLK_RIGHT:
            return NamedKey::right;
        case SDLK_HOME:
            return NamedKey::home;
        case SDLK_END:
            return NamedKey::end;
        case SDLK_PAGEUP:
            return NamedKey::page_up;
        case SDLK_PAGEDOWN:
            return NamedKey::page_down;
        case SDLK_INSERT:
            return NamedKey::insert;
        case SDLK_DELETE:
            return NamedKey::del;
        case SDLK_F11:
            return NamedKey::f11;
        case SDLK_F12:
            return NamedKey::f12;
        default:
            break;
    }
    // Relies on f1 to f10 standing in a row in NamedKey, as SDLK_F1 to SDLK_F10 do: SDLK_F3 is 2
    // past SDLK_F1 and gives f1 + 2. F11 and F12 have cases of their own above.
    if (key >= SDLK_F1 && key <= SDLK_F10)
        return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + (key - SDLK_F1));
    // Tested last, so the keypad's Enter above works whatever Num Lock says.
    if ((modifiers & KMOD_NUM) == 0) return keypad_movement(key);
    return std::nullopt;
}

}  // namespace

Press interpret_press(SDL_Keycode code, std::uint16_t modifiers) {
    const auto named = named_key(code, modifiers);
    if (!named) return Press{};
    // Each mask covers the left and the right key, so either one counts.
    return interpret_press(*named, (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_SHIFT) != 0);
}

}  // namespace vorn::host
