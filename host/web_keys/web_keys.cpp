/*
 * Turns a browser's key name and held modifiers into what the page should do with the key. A name
 * is looked up by named_key first, and the result goes to page_press, which filters what
 * interpret_press decides.
 */
#include "host/web_keys/web_keys.h"

#include <utility>

namespace vorn::host {

namespace {

using Name = std::pair<std::string_view, NamedKey>;

// "Esc", "Left" and their kind are the names older browsers give.
constexpr Name names[] = {
    {"Enter", NamedKey::enter},
    {"Backspace", NamedKey::backspace},
    {"Escape", NamedKey::escape},
    {"Esc", NamedKey::escape},
    {"Tab", NamedKey::tab},
    {"ArrowUp", NamedKey::up},
    {"Up", NamedKey::up},
    {"ArrowDown", NamedKey::down},
    {"Down", NamedKey::down},
    {"ArrowLeft", NamedKey::left},
    {"Left", NamedKey::left},
    {"ArrowRight", NamedKey::right},
    {"Right", NamedKey::right},
    {"Home", NamedKey::home},
    {"End", NamedKey::end},
    {"PageUp", NamedKey::page_up},
    {"PageDown", NamedKey::page_down},
    {"Insert", NamedKey::insert},
    {"Delete", NamedKey::del},
    {"Del", NamedKey::del},
    {"F1", NamedKey::f1},
    {"F2", NamedKey::f2},
    {"F3", NamedKey::f3},
    {"F4", NamedKey::f4},
    {"F5", NamedKey::f5},
    {"F6", NamedKey::f6},
    {"F7", NamedKey::f7},
    {"F8", NamedKey::f8},
    {"F9", NamedKey::f9},
    {"F10", NamedKey::f10},
    {"F11", NamedKey::f11},
    {"F12", NamedKey::f12},
};

}  // namespace

// Compares exactly, case included, so "enter" finds nothing; a name outside the table gives
// nullopt.
std::optional<NamedKey> named_key(std::string_view dom_key) {
    for (const auto& [name, key] : names)
        if (name == dom_key) return key;
    return std::nullopt;
}

Press page_press(NamedKey key, DomModifiers held) {
    const Press press = interpret_press(key, held.alt, held.shift);
    // This test comes before the one for modifiers, which would otherwise drop Alt+Enter because
    // Alt is held.
    if (press.action == Press::Action::toggle_fullscreen) return press;
    // F2 with Ctrl held ends here as an empty press, though interpret_press was not told of the
    // Ctrl.
    if (held.alt || held.ctrl || held.meta || key == NamedKey::tab) return Press{};
    return press;
}

}  // namespace vorn::host
