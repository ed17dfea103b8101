#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "game/scene_id.h"
#include "host/interface/host.h"

namespace vorn::app {

// The offer to go on with a kept game: when it was left (`written`, told from `now` in local
// time), where, and the question, as one line without its end.
std::string continue_question(std::time_t written, std::time_t now, game::Place place);

// What a key says to the question: go on (Enter, "y", "Y"), a new game ("n", "N"), or nothing.
std::optional<bool> continue_answer(std::uint8_t key);

// The screen of its own that the question is asked on, before the game's first screen.
console::TextScreen question_screen(std::string_view question);
// Asks on that screen and waits for a key that answers.
bool ask_on_screen(host::Host& host, std::string_view question);

}  // namespace vorn::app
