/*
 * Checks the two routes from keyboard to key: interpret_press turns an SDL key and its modifiers
 * into an action, and keys_of_text turns typed UTF-8 into keys. The two tables fit together,
 * because a key that types a character must give nothing as a press; its character arrives as text
 * and would otherwise count twice. Both tests walk a table and name the failing row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/window_keys.h"

namespace vorn::host {
namespace {

using Action = Press::Action;
using console::Key;

struct PressCase {
    const char* name;
    SDL_Keycode key;
    std::uint16_t modifiers;
    Press press;
};

// A code of 0 marks a key without a character, told apart by its scan code alone: Left is key(0,
// 75), Right key(0, 77).
Press key(std::uint8_t code, std::uint8_t scan) {
    return Press{Action::key, Key{code, scan}};
}
const Press fullscreen{Action::toggle_fullscreen, {}};
const Press nothing{};

// Modifiers can change the outcome: Alt turns Enter into the full-screen switch while Ctrl leaves
// it at key(13, 28). Keypad 4 gives the Left arrow's scan code 75 only without KMOD_NUM.
TEST(WindowKeys, PressesGiveControlCodesScanCodesOrTheFullScreenSwitch) {
    const std::vector<PressCase> cases = {
        {"Enter", SDLK_RETURN, KMOD_NONE, key(13, 28)},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, key(13, 28)},
        {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, key(13, 28)},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, fullscreen},
        {"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, fullscreen},
        {"F11", SDLK_F11, KMOD_NONE, fullscreen},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, key(8, 14)},
        {"Esc", SDLK_ESCAPE, KMOD_NONE, key(27, 1)},
        {"Tab", SDLK_TAB, KMOD_NONE, key(9, 15)},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, key(0, 15)},
        {"Left", SDLK_LEFT, KMOD_NONE, key(0, 75)},
        {"Right", SDLK_RIGHT, KMOD_NONE, key(0, 77)},
        {"Up", SDLK_UP, KMOD_NONE, key(0, 72)},
        {"Down", SDLK_DOWN, KMOD_NONE, key(0, 80)},
        {"Home", SDLK_HOME, KMOD_NONE, key(0, 71)},
        {"End", SDLK_END, KMOD_NONE, key(0, 79)},
        {"Page Up", SDLK_PAGEUP, KMOD_NONE, key(0, 73)},
        {"Delete", SDLK_DELETE, KMOD_NONE, key(0, 83)},
        {"F1", SDLK_F1, KMOD_NONE, key(0, 59)},
        {"F2, the mute key", SDLK_F2, KMOD_NONE, Press{Action::toggle_mute, {}}},
        {"Shift+F2", SDLK_F2, KMOD_LSHIFT, Press{Action::toggle_mute, {}}},
        {"F5", SDLK_F5, KMOD_NONE, key(0, 63)},
        {"F10", SDLK_F10, KMOD_NONE, key(0, 68)},
        {"F12", SDLK_F12, KMOD_NONE, key(0, 134)},
        {"keypad 4, Num Lock off", SDLK_KP_4, KMOD_NONE, key(0, 75)},
        {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, key(0, 72)},
        {"keypad point, Num Lock off", SDLK_KP_PERIOD, KMOD_NONE, key(0, 83)},
        // These type characters, which come as text input.
        {"keypad 4, Num Lock on", SDLK_KP_4, KMOD_NUM, nothing},
        {"a", SDLK_a, KMOD_NONE, nothing},
        {"Shift+a", SDLK_a, KMOD_LSHIFT, nothing},
        {"Space", SDLK_SPACE, KMOD_NONE, nothing},
        {"1", SDLK_1, KMOD_NONE, nothing},
        {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, nothing},
        {"Alt alone", SDLK_LALT, KMOD_LALT, nothing},
    };
    for (const PressCase& c : cases)
        EXPECT_EQ(interpret_press(c.key, c.modifiers), c.press) << c.name;
}

struct TextCase {
    const char* name;
    std::string utf8;
    std::vector<std::uint8_t> codes;
};

// Malformed bytes are dropped without the good ones beside them: E2 96 followed by z still gives
// z. An overlong form must not pass for its short one, as C0 AF would decode to 2F, a slash. The
// literal holding 80 is split because the b after it would be read as another hex digit.
TEST(WindowKeys, TypedTextBecomesPcCodesAndNothingElse) {
    const std::vector<TextCase> cases = {
        {"one letter", "a", {'a'}},
        {"a word", "Yes", {'Y', 'e', 's'}},
        {"a blank", " ", {' '}},
        {"two bytes", "\xC3\xA9", {130}},              // é
        {"two bytes, upper half", "\xC2\xBD", {171}},  // ½
        {"three bytes", "\xE2\x96\x91", {176}},        // light shade
        {"no PC code", "\xE2\x82\xAC", {}},            // euro sign
        {"four bytes, no PC code", "\xF0\x9F\x98\x80", {}},
        {"control character", "\x1B", {}},
        {"delete", "\x7F", {}},
        {"cut short", "\xC3", {}},
        {"cut short before a letter", "\xE2\x96z", {'z'}},
        {"stray continuation",
         "a\x80"
         "b",
         {'a', 'b'}},
        {"overlong slash", "\xC0\xAF", {}},
        {"overlong three bytes", "\xE0\x80\xAF", {}},
        {"surrogate", "\xED\xA0\x80", {}},
        {"beyond Unicode", "\xF4\x90\x80\x80", {}},
    };
    for (const TextCase& c : cases) {
        // Text carries no scan code, so these keys have scan 0, unlike those from presses.
        std::vector<Key> expected;
        for (const std::uint8_t code : c.codes)
            expected.push_back(Key{code, 0});
        EXPECT_EQ(keys_of_text(c.utf8), expected) << c.name;
    }
}

}  // namespace
}  // namespace vorn::host
