// vorn: the game in a terminal.
#include <clocale>
#include <cstdio>
#include <optional>

#include "base/fatal_error.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/audio/audio_output.h"
#include "host/terminal/terminal_host.h"

namespace {

constexpr int status_cannot_start = 1;
constexpr int status_fatal_error = 5;

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    std::optional<vorn::host::TerminalHost> host;
    try {
        host.emplace();
    } catch (const vorn::host::StartError& error) {
        std::fprintf(stderr, "vorn: %s\n", error.what());
        return status_cannot_start;
    }
    int status = 0;
    std::optional<vorn::FatalError> fatal;
    try {
        vorn::game::Game game(*host);
        // Made after the game and the terminal and gone before them: its thread ticks the
        // game's tone generator and wakes the terminal's waits.
        vorn::host::AudioOutput audio(game.music.generator(), *host);
        vorn::game::run_game(game);
    } catch (const vorn::host::Shutdown& shutdown) {
        status = shutdown.status();
    } catch (const vorn::FatalError& error) {
        fatal = error;
        status = status_fatal_error;
    }
    // Hand the terminal back before anything is reported.
    host.reset();
    if (fatal) std::fprintf(stderr, "vorn: %s\n", fatal->report().c_str());
    return status;
}
