#include "app/program.h"

#include <cstdio>
#include <optional>

#include "base/fatal_error.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/audio/audio_output.h"

namespace vorn::app {

namespace {

constexpr int status_cannot_start = 1;
constexpr int status_fatal_error = 5;

}  // namespace

int run_program(const char* name, const std::function<std::unique_ptr<host::Host>()>& open_host) {
    std::unique_ptr<host::Host> host;
    try {
        host = open_host();
    } catch (const host::StartError& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return status_cannot_start;
    }
    int status = 0;
    std::optional<FatalError> fatal;
    try {
        game::Game game(*host);
        // Made after the game and the host and gone before them: its thread ticks the game's
        // tone generator and wakes the host's waits.
        host::AudioOutput audio(game.music.generator(), *host);
        game::run_game(game);
    } catch (const host::Shutdown& shutdown) {
        status = shutdown.status();
    } catch (const FatalError& error) {
        fatal = error;
        status = status_fatal_error;
    }
    // Hand the display back before anything is reported.
    host.reset();
    if (fatal) std::fprintf(stderr, "%s: %s\n", name, fatal->report().c_str());
    return status;
}

}  // namespace vorn::app
