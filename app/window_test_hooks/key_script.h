#pragma once

#include <SDL_events.h>

#include <string_view>
#include <vector>

namespace vorn::app {

// Keys a test gives the window through the environment variable VORN_WINDOW_SCRIPT, as the
// events the window would get from the keyboard. Groups are separated by "|"; the window takes
// one group each time the game waits for a key and none is queued. In a group, "{name}" presses
// the key of that SDL key name, with "alt+", "shift+" or "ctrl+" before it for a modifier
// ("{Return}", "{alt+Return}", "{Keypad Enter}"); "{close}" closes the window and "{click}"
// clicks in it; any other text is typed, one character at a time. Throws StartError for a key name
// SDL does not know or an unclosed brace. SDL must be initialised.
std::vector<std::vector<SDL_Event>> parse_key_script(std::string_view script);

}  // namespace vorn::app
