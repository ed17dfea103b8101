// What the page's script asks of the module while it handles an event. Pure functions: the page
// may call them while the game is suspended in a wait.
#include <emscripten.h>

#include <cstring>
#include <string_view>

#include "console/key_queue.h"
#include "host/common/cp437.h"
#include "host/common/pc_keys.h"
#include "host/web/page.h"
#include "host/web_keys/web_keys.h"

namespace {

using vorn::host::page::no_key;
using vorn::host::page::packed;

// Key events that the page acts on itself rather than pass to the game.
constexpr int fullscreen_press = -2;
constexpr int mute_press = -3;

// The page writes a key event's `key` value here, NUL-terminated, before it calls vorn_press.
char key_name[32];

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int vorn_no_key() {
    return no_key;
}

EMSCRIPTEN_KEEPALIVE int vorn_fullscreen_press() {
    return fullscreen_press;
}

EMSCRIPTEN_KEEPALIVE int vorn_mute_press() {
    return mute_press;
}

// The keys a line break and a deletion in the answer field give.
EMSCRIPTEN_KEEPALIVE int vorn_enter_key() {
    return packed(vorn::host::pc_keys::enter);
}

EMSCRIPTEN_KEEPALIVE int vorn_backspace_key() {
    return packed(vorn::host::pc_keys::backspace);
}

// The page holds at most as many keys as the game's key queue.
EMSCRIPTEN_KEEPALIVE int vorn_keys_held() {
    return static_cast<int>(vorn::console::KeyQueue::capacity);
}

EMSCRIPTEN_KEEPALIVE char* vorn_key_name() {
    return key_name;
}

// The key the named key in vorn_key_name() gives with the modifiers held, packed;
// vorn_fullscreen_press() or vorn_mute_press() for the page's switches; vorn_no_key() for a key
// that types a character (which comes through the answer field) or that stays the browser's.
EMSCRIPTEN_KEEPALIVE int vorn_press(int alt, int shift, int ctrl, int meta) {
    using vorn::host::Press;
    key_name[sizeof key_name - 1] = '\0';
    const auto named = vorn::host::named_key(std::string_view(key_name, std::strlen(key_name)));
    if (!named) return no_key;
    const Press press =
        vorn::host::page_press(*named, {alt != 0, shift != 0, ctrl != 0, meta != 0});
    switch (press.action) {
        case Press::Action::toggle_fullscreen:
            return fullscreen_press;
        case Press::Action::toggle_mute:
            return mute_press;
        case Press::Action::key:
            return packed(press.key);
        default:
            return no_key;
    }
}

// The PC character code of a typed character, or -1 where the PC character set has none.
EMSCRIPTEN_KEEPALIVE int vorn_char(int code_point) {
    if (code_point < 0) return -1;
    const auto code = vorn::host::cp437_code(static_cast<char32_t>(code_point));
    return code ? *code : -1;
}
}
