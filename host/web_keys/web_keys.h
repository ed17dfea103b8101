#pragma once

#include <optional>
#include <string_view>

#include "host/common/key_press.h"

namespace vorn::host {

// The named key that a keyboard event's `key` value names, if the game knows it. The browser
// has already applied Num Lock: the keypad's digits come as characters or as the cursor keys.
std::optional<NamedKey> named_key(std::string_view dom_key);

// The modifier keys held with a keyboard event.
struct DomModifiers {
    bool alt = false;
    bool shift = false;
    bool ctrl = false;
    bool meta = false;
};

// What a named key does on the page. The game takes only what it reads: a key held with Ctrl,
// Alt or Meta stays the browser's (going back, the browser's own shortcuts), but for Alt+Enter,
// the full-screen switch; so do Tab and Shift+Tab, which move between the page's controls. F2
// turns the sound off and on. Action::none leaves the key to the browser.
Press page_press(NamedKey key, DomModifiers held);

}  // namespace vorn::host
