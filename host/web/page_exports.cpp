// What the page's script asks of the module while it handles an event. Pure functions: the page
// may call them while the game is suspended in a wait.
#include <emscripten.h>

#include <cstring>
#include <string_view>

#include "host/common/cp437.h"
#include "host/web_keys/web_keys.h"

namespace {

constexpr int press_none = -1;
constexpr int press_fullscreen = -2;

// The page writes a key event's `key` value here, NUL-terminated, before it calls vorn_press.
char key_name[32];

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* vorn_key_name() {
    return key_name;
}

// The key the named key in vorn_key_name() gives: code | scan << 8; -1 for none (a key that
// types a character, which comes through the input field), -2 for the full-screen switch.
EMSCRIPTEN_KEEPALIVE int vorn_press(int alt, int shift) {
    key_name[sizeof key_name - 1] = '\0';
    const auto named = vorn::host::named_key(std::string_view(key_name, std::strlen(key_name)));
    if (!named) return press_none;
    const vorn::host::Press press = vorn::host::interpret_press(*named, alt != 0, shift != 0);
    if (press.action == vorn::host::Press::Action::toggle_fullscreen) return press_fullscreen;
    return press.key.code | press.key.scan << 8;
}

// The PC character code of a typed character, or -1 where the PC character set has none.
EMSCRIPTEN_KEEPALIVE int vorn_char(int code_point) {
    if (code_point < 0) return -1;
    const auto code = vorn::host::cp437_code(static_cast<char32_t>(code_point));
    return code ? *code : -1;
}
}
