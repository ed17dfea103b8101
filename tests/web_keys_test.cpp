/*
 * Checks how browser keys become the game's presses, with one table of cases for each of two
 * routes. The first takes a keyboard event's name through named_key() and then, with Alt and
 * Shift, through interpret_press(). The second starts from a NamedKey with all its modifiers and
 * asks page_press() which presses the page takes and which it leaves to the browser.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/web_keys/web_keys.h"

namespace vorn::host {
namespace {

struct DomCase {
    std::string key;  // a keyboard event's `key`
    bool alt;
    bool shift;
    std::optional<Press> press;  // none: not a named key; it types a character or is ignored
};

// Keys without a character have code 0 and are told apart by the scan code: the left arrow is 0,
// 75, while Enter is 13, 28.
Press key(std::uint8_t code, std::uint8_t scan) {
    return Press{Press::Action::key, console::Key{code, scan}};
}

// A name that named_key() does not know ends here, since interpret_press() needs a key to work on.
std::optional<Press> press_of(const DomCase& c) {
    const auto named = named_key(c.key);
    if (!named) return std::nullopt;
    return interpret_press(*named, c.alt, c.shift);
}

TEST(WebKeys, BrowserKeyNamesGiveTheKeysTheWindowGives) {
    const Press fullscreen{Press::Action::toggle_fullscreen, {}};
    // Names match by exact case, so "enter" gives nothing. "Esc" and "Left" must give the same as
    // "Escape" and "ArrowLeft". Shift with Tab keeps scan code 15 but has code 0 in place of 9.
    const std::vector<DomCase> cases = {
        {"Enter", false, false, key(13, 28)},
        {"Enter", true, false, fullscreen},
        {"F11", false, false, fullscreen},
        {"Backspace", false, false, key(8, 14)},
        {"Escape", false, false, key(27, 1)},
        {"Esc", false, false, key(27, 1)},
        {"Tab", false, false, key(9, 15)},
        {"Tab", false, true, key(0, 15)},
        {"ArrowLeft", false, false, key(0, 75)},
        {"Left", false, false, key(0, 75)},
        {"ArrowRight", false, false, key(0, 77)},
        {"ArrowUp", false, false, key(0, 72)},
        {"ArrowDown", false, false, key(0, 80)},
        {"Home", false, false, key(0, 71)},
        {"End", false, false, key(0, 79)},
        {"PageUp", false, false, key(0, 73)},
        {"PageDown", false, false, key(0, 81)},
        {"Insert", false, false, key(0, 82)},
        {"Delete", false, false, key(0, 83)},
        {"F1", false, false, key(0, 59)},
        {"F2", false, false, Press{Press::Action::toggle_mute, {}}},
        {"F10", false, false, key(0, 68)},
        {"F12", false, false, key(0, 134)},
        {"a", false, false, std::nullopt},
        {"Shift", false, true, std::nullopt},
        {"Unidentified", false, false, std::nullopt},
        {"enter", false, false, std::nullopt},
        {"", false, false, std::nullopt},
    };
    for (const DomCase& c : cases)
        EXPECT_EQ(press_of(c), c.press) << "\"" << c.key << "\"";
}

TEST(WebKeys, ThePageTakesOnlyTheKeysTheGameReads) {
    const Press fullscreen{Press::Action::toggle_fullscreen, {}};
    const Press mute{Press::Action::toggle_mute, {}};
    // A default Press is the answer for a key left to the browser.
    const Press browsers{};
    struct Case {
        NamedKey key;
        DomModifiers held;
        Press press;
    };
    // Ctrl, Alt or Meta hands a key to the browser, but Alt with Enter still toggles fullscreen,
    // and Shift leaves Enter as it is. Tab goes to the browser even alone, although
    // interpret_press() gives a key for it above.
    const std::vector<Case> cases = {
        {NamedKey::left, {}, key(0, 75)},
        {NamedKey::escape, {}, key(27, 1)},
        {NamedKey::backspace, {}, key(8, 14)},
        {NamedKey::enter, {}, key(13, 28)},
        {NamedKey::enter, {.shift = true}, key(13, 28)},
        {NamedKey::f5, {}, key(0, 63)},
        {NamedKey::enter, {.alt = true}, fullscreen},
        {NamedKey::f11, {}, fullscreen},
        {NamedKey::f2, {}, mute},
        {NamedKey::f2, {.ctrl = true}, browsers},
        {NamedKey::left, {.alt = true}, browsers},
        {NamedKey::right, {.alt = true}, browsers},
        {NamedKey::left, {.meta = true}, browsers},
        {NamedKey::backspace, {.ctrl = true}, browsers},
        {NamedKey::enter, {.ctrl = true}, browsers},
        {NamedKey::f5, {.ctrl = true}, browsers},
        {NamedKey::tab, {}, browsers},
        {NamedKey::tab, {.shift = true}, browsers},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_press(c.key, c.held), c.press)
            << static_cast<int>(c.key) << " alt " << c.held.alt << " shift " << c.held.shift
            << " ctrl " << c.held.ctrl << " meta " << c.held.meta;
}

}  // namespace
}  // namespace vorn::host
