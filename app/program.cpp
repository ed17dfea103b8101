#include "app/program.h"

#include <cstdio>
#include <optional>
#include <string>

#include "base/fatal_error.h"
#include "game/game.h"
#include "game/scene_runner.h"

namespace vorn::app {

namespace {

constexpr int status_cannot_start = 1;
constexpr int status_fatal_error = 5;

}  // namespace

int run_program(const char* name, const HostFactory& open_host, const SoundFactory& open_sound) {
    std::unique_ptr<host::Host> host;
    try {
        host = open_host();
    } catch (const host::StartError& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return status_cannot_start;
    }
    int status = 0;
    std::optional<FatalError> fatal;
    std::string shutdown_report;
    try {
        game::Game game(*host);
        // Made after the game and the host and gone before them: it ticks the game's tone
        // generator and wakes the host's waits.
        const std::unique_ptr<host::SoundOutput> sound =
            open_sound ? open_sound(game.music.generator(), *host) : nullptr;
        game::run_game(game);
        host->leave_final_screen(game.display());
    } catch (const host::Shutdown& shutdown) {
        status = shutdown.status();
        shutdown_report = shutdown.report();
    } catch (const FatalError& error) {
        fatal = error;
        status = status_fatal_error;
    }
    // Hand the display back before anything is reported.
    host.reset();
    if (fatal) std::fprintf(stderr, "%s: %s\n", name, fatal->report().c_str());
    if (!shutdown_report.empty()) std::fprintf(stderr, "%s: %s\n", name, shutdown_report.c_str());
    return status;
}

}  // namespace vorn::app
