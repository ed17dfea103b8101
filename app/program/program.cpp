#include "app/program/program.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "base/fatal_error.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/common/standard_descriptors.h"

namespace vorn::app {

namespace {

constexpr int status_cannot_start = 1;
constexpr int status_fatal_error = 5;

// Dies by `signal_number` as its default action would have it, so that the parent sees the
// signal. Returns only where that action does not end the process.
void die_by(int signal_number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
}

int run(const char* name, const HostFactory& open_host, const TickSideFactory& open_tick_side,
        const std::function<void()>& ended) {
    std::unique_ptr<host::Host> host;
    int status = 0;
    int signal_number = 0;
    std::optional<FatalError> fatal;
    std::string shutdown_report;
    try {
        // Opening the host may ask the player first, and a signal may end the run meanwhile.
        host = open_host();
        game::Game game(*host);
        // Made after the game and the host and gone before them: it ticks the game's tone
        // generator and wakes the host's waits.
        const std::unique_ptr<host::TickSide> tick_side =
            open_tick_side ? open_tick_side(game.music.generator(), *host) : nullptr;
        game::run_game(game);
        if (ended) ended();
        host->leave_final_screen(game.display());
    } catch (const host::Shutdown& shutdown) {
        status = shutdown.status();
        signal_number = shutdown.signal_number();
        shutdown_report = shutdown.report();
    } catch (const FatalError& error) {
        fatal = error;
        status = status_fatal_error;
    }
    // Hand the display back before anything is reported.
    host.reset();
    if (fatal) std::fprintf(stderr, "%s: %s\n", name, fatal->report().c_str());
    if (!shutdown_report.empty()) std::fprintf(stderr, "%s: %s\n", name, shutdown_report.c_str());
    if (signal_number != 0) die_by(signal_number);
    return status;
}

}  // namespace

int run_program(const char* name, const HostFactory& open_host,
                const TickSideFactory& open_tick_side, const std::function<void()>& ended) {
    if (!host::open_standard_descriptors()) return status_cannot_start;
    // A host that cannot start (StartError), and whatever else fails to be set up (memory,
    // threads, descriptors), ends the run here, after the host has handed the display back.
    try {
        return run(name, open_host, open_tick_side, ended);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: cannot go on\n", name);
    }
    return status_cannot_start;
}

}  // namespace vorn::app
