#include "game/scene_runner.h"

#include <array>

#include "base/fatal_error.h"
#include "game/scenes/scenes.h"

namespace vorn::game {

namespace {

using scenes::Result;

using SceneFunction = Result (*)(Game&, Entry);

constexpr std::array<SceneFunction, scene_count> scene_functions = {
#define VORN_SCENE_FUNCTION(name, place) &scenes::name,
    VORN_SCENES(VORN_SCENE_FUNCTION)
#undef VORN_SCENE_FUNCTION
};

Result run_scene(Game& game, Next next) {
    return scene_functions[static_cast<std::size_t>(next.scene)](game, next.entry);
}

}  // namespace

void run_scenes(Game& game, Next first, const SceneObserver& observer) {
    for (Result next = first; next; next = run_scene(game, *next))
        if (observer) observer(*next);
}

void run_game(Game& game, const SceneObserver& observer) {
    // Queued sound plays out at a normal end and after a fatal error; a Shutdown (a signal, the
    // window closed, a script used up) ends the run at once.
    try {
        scenes::TitleSequence(game);
        scenes::program_start(game);
        run_scenes(game, Next{SceneId::ColorQuestion}, observer);
    } catch (const FatalError&) {
        finish_sound(game);
        throw;
    }
    finish_sound(game);
}

}  // namespace vorn::game
