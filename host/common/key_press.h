#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key_queue.h"
#include "host/common/pc_keys.h"

namespace vorn::host {

// The keys that do not type a character, by what they are rather than by how a platform
// numbers them. Each host maps its own key numbers onto these.
enum class NamedKey : std::uint8_t {
    enter,
    backspace,
    escape,
    tab,
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

// What one key press does in a host that shows pixels.
struct Press {
    enum class Action : std::uint8_t { none, key, toggle_fullscreen, toggle_mute };
    Action action = Action::none;
    console::Key key{};  // with Action::key

    friend bool operator==(const Press&, const Press&) = default;
};

// The meaning of a named key: Enter, Backspace, Esc and Tab give their control codes (Shift+Tab
// code 0 and the Tab scan code); the cursor, editing and function keys code 0 and their PC scan
// codes. Alt+Enter and F11 switch full screen; F2, the mute key, switches the sound off and on.
Press interpret_press(NamedKey key, bool alt, bool shift);

// The mute key as a terminal's keys arrive: the game never sees it.
constexpr console::Key mute_key = pc_keys::function_key(2);

// The keys of typed text: each character that has a PC code, in order.
std::vector<console::Key> keys_of_text(std::string_view utf8);

}  // namespace vorn::host
