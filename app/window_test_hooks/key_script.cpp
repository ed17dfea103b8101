/*
 * Parses a script of input into SDL events, in groups parted by '|'. Plain characters become text
 * input, and a name in braces becomes a click, a request to close the window or a key press.
 * Events are only built here, not posted, and a script that does not parse throws StartError. For
 * example, "ab|{alt+x}{close}" gives two groups of two events each.
 */
#include "app/window_test_hooks/key_script.h"

#include <SDL_keyboard.h>

#include <cstring>
#include <string>

#include "base/quote.h"
#include "host/interface/host.h"

namespace vorn::app {

namespace {

SDL_Event press(std::string_view name) {
    Uint16 modifiers = KMOD_NONE;
    // Each prefix is tried once, in this order: "alt+shift+F1" gets both modifiers, while
    // "shift+alt+F1" leaves "alt+F1" as the key name, which SDL does not know.
    for (const auto& [prefix, modifier] : {std::pair{std::string_view("alt+"), KMOD_LALT},
                                           std::pair{std::string_view("shift+"), KMOD_LSHIFT},
                                           std::pair{std::string_view("ctrl+"), KMOD_LCTRL}}) {
        if (name.substr(0, prefix.size()) == prefix) {
            modifiers |= modifier;
            name.remove_prefix(prefix.size());
        }
    }
    const std::string key_name(name);
    const SDL_Keycode code = SDL_GetKeyFromName(key_name.c_str());
    if (code == SDLK_UNKNOWN)
        throw host::StartError("VORN_WINDOW_SCRIPT: no key named '" + quote(key_name) + "'");
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event close_window() {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return event;
}

SDL_Event click() {
    SDL_Event event{};
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.state = SDL_PRESSED;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 1;
    return event;
}

SDL_Event typed(std::string_view character) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    // The bound matters because the parser puts any number of continuation bytes into one
    // character.
    std::memcpy(event.text.text, character.data(),
                std::min(character.size(), sizeof event.text.text - 1));
    return event;
}

}  // namespace

std::vector<std::vector<SDL_Event>> parse_key_script(std::string_view script) {
    // Starting with one group keeps back() valid, and n bars give n + 1 groups: "a||b" gives
    // three, the middle one empty.
    std::vector<std::vector<SDL_Event>> groups(1);
    for (std::size_t at = 0; at < script.size();) {
        if (script[at] == '|') {
            groups.emplace_back();
            ++at;
        } else if (script[at] == '{') {
            // The search runs straight to '}', so a bar within braces is part of the name. A '}'
            // outside braces is typed like any other character.
            const std::size_t end = script.find('}', at);
            if (end == std::string_view::npos)
                throw host::StartError("VORN_WINDOW_SCRIPT: unclosed '{'");
            const std::string_view name = script.substr(at + 1, end - at - 1);
            groups.back().push_back(name == "close"   ? close_window()
                                    : name == "click" ? click()
                                                      : press(name));
            at = end + 1;
        } else {
            // One UTF-8 character: its lead byte and the continuation bytes after it.
            std::size_t next = at + 1;
            // Continuation bytes have the form 10xxxxxx. For the bytes C3 A9, A9 & C0 is 80, so
            // both go into one event and `next` ends 2 past `at`.
            while (next < script.size() &&
                   (static_cast<unsigned char>(script[next]) & 0xC0) == 0x80)
                ++next;
            groups.back().push_back(typed(script.substr(at, next - at)));
            at = next;
        }
    }
    return groups;
}

}  // namespace vorn::app
