#pragma once

#include <functional>

#include "game/game.h"
#include "game/scene_id.h"

namespace vorn::game {

// Told of every hand-over before the scene runs (tests use it to watch the chain).
using SceneObserver = std::function<void(const Next&)>;

// Runs the scene chain from `first` until a scene ends the program. A loop over hand-overs: no
// scene calls the next, so stack and heap stay flat however long the game goes on.
void run_scenes(Game& game, Next first, const SceneObserver& observer = {});

// The whole program: the title, the start of the program flow, the scene chain, and the wait
// for queued sound to play out.
void run_game(Game& game, const SceneObserver& observer = {});

}  // namespace vorn::game
