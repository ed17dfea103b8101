/*
 * Turns key input into what the game's keyboard queue holds, along two separate paths. Named keys
 * go through a switch that picks out the host's own actions first and maps the rest to PC key
 * constants; typed text is converted to PC character codes. Neither path keeps any state between
 * calls.
 */
#include "host/common/key_press.h"

#include "host/common/cp437.h"
#include "host/common/pc_keys.h"

namespace vorn::host {

namespace {

Press key(console::Key k) {
    return Press{Press::Action::key, k};
}

}  // namespace

Press interpret_press(NamedKey named, bool alt, bool shift) {
    switch (named) {
        case NamedKey::enter:
            // Alt matters for Enter alone; with the other keys it is ignored.
            if (alt) return Press{Press::Action::toggle_fullscreen, {}};
            return key(pc_keys::enter);
        case NamedKey::f11:
            return Press{Press::Action::toggle_fullscreen, {}};
        case NamedKey::f2:
            return Press{Press::Action::toggle_mute, {}};
        case NamedKey::backspace:
            return key(pc_keys::backspace);
        case NamedKey::escape:
            return key(pc_keys::escape);
        case NamedKey::tab:
            return key(shift ? pc_keys::back_tab : pc_keys::tab);
        case NamedKey::up:
            return key(pc_keys::up);
        case NamedKey::down:
            return key(pc_keys::down);
        case NamedKey::left:
            return key(pc_keys::left);
        case NamedKey::right:
            return key(pc_keys::right);
        case NamedKey::home:
            return key(pc_keys::home);
        case NamedKey::end:
            return key(pc_keys::end);
        case NamedKey::page_up:
            return key(pc_keys::page_up);
        case NamedKey::page_down:
            return key(pc_keys::page_down);
        case NamedKey::insert:
            return key(pc_keys::insert);
        case NamedKey::del:
            return key(pc_keys::del);
        default:
            break;
    }
    // Only function keys get here, and the subtraction relies on f1 to f12 standing in order in
    // the enum: f3 gives 3 and scan code 58 + 3 = 61, f12 gives 12 and 122 + 12 = 134.
    const int number = static_cast<int>(named) - static_cast<int>(NamedKey::f1) + 1;
    return key(pc_keys::function_key(number));
}

std::vector<console::Key> keys_of_text(std::string_view utf8) {
    std::vector<console::Key> keys;
    for (const std::uint8_t code : cp437_codes(utf8))
        keys.push_back(console::Key{code, 0});
    return keys;
}

}  // namespace vorn::host
