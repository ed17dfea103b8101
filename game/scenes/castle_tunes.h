#pragma once

#include <string_view>

#include "game/game.h"

namespace vorn::game::scenes {

// The castle's two tunes. Each is held in a text variable of its own and played through the X
// command of a music string.
inline constexpr std::string_view opening_tune = "t150l64mso4bgec<afl16d";
inline constexpr std::string_view whistle_tune = "t200l64mlo4c#<ba#ag#ggf#fed#dc#";

// Sets text variable `variable` to `tune` and plays it with "x" and a reference to it.
void play_tune(Game& game, std::string_view variable, std::string_view tune);

}  // namespace vorn::game::scenes
