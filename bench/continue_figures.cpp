// How long continuing a whole game takes: a long game's record (the castle's warble forty times
// and the opening tune twenty, 2,000 map steps between) surveyed and played unseen to the hand-over
// in this process, and `vorn --continue` from its start to the continued screen on a
// pseudo-terminal, next to a new game's start to its title.
//
//   build/continue_figures [path/to/vorn]
//   build/continue_figures --game      writes the long game's record, for the web page's figure
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/keeping/record_survey.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"
#include "host/recording/replay_host.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/private_home.h"

namespace {

using namespace vorn;
using Clock = std::chrono::steady_clock;

// The game: to the map; forty times to the castle, through its warble and back; twenty times
// into its left wing, through the opening tune, and a new game from the slab's question; fifty
// walks of forty steps. It ends at the map.
std::string long_game() {
    std::string text = "clock 43203.18\nkey 0.8 N\\r\nkey 0.6 N\\r\nkey 0.5 n\\r\n";
    const auto key = [&text](const char* keys) { text += std::string("key 0.4 ") + keys + "\n"; };
    for (int i = 0; i < 40; ++i) {
        for (const char* step : {"e", "e", "s", "s", "\\r", "G\\r"})
            key(step);
    }
    for (int i = 0; i < 20; ++i) {
        for (const char* step :
             {"e", "e", "s", "s", "\\r", "S\\r", "L\\r", "S\\r", "\\r", "C\\r", "Y\\r"})
            key(step);
    }
    for (int i = 0; i < 50; ++i) {
        for (int j = 0; j < 10; ++j)
            for (const char* step : {"n", "w", "s", "e"})
                key(step);
    }
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename F>
double median_ms(int runs, F&& run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(times);
}

// Plays `recording` unseen until it hands over, as continuing does.
void play_unseen(const host::Recording& recording) {
    host::ReplayHost replay(std::make_unique<host::HeadlessHost>(), recording,
                            host::ReplayHost::Pace::unseen);
    game::Game game(replay);
    replay.wait_ticks()->tick_in_waits(&game.music.generator());
    replay.set_hand_over([] { throw host::Shutdown(0); });
    try {
        game::run_game(game);
    } catch (const host::Shutdown&) {
    }
}

// From the start of `vorn` to `shown` on a pseudo-terminal, median of 11, in milliseconds.
double start_to_ms(const char* binary, const std::vector<std::string>& arguments,
                   const std::string& shown, const std::filesystem::path& keep,
                   const std::string& record) {
    std::vector<double> times;
    for (int run = 0; run < 11; ++run) {
        if (!record.empty()) std::ofstream(keep, std::ios::binary) << record;
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        e2e::PtyProcess game(argv, {"TERM=xterm-256color", "LANG=C.UTF-8", "VORN_GRAPHICS=blocks",
                                    "SDL_AUDIODRIVER=dummy"});
        if (!game.wait_for(shown)) {
            std::fprintf(stderr, "never saw %s\n", shown.c_str());
            return -1;
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - game.started()).count());
        kill(game.pid(), SIGTERM);
        game.drain(std::chrono::milliseconds(100));
    }
    return median(times);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string text = long_game();
    if (argc > 1 && std::string(argv[1]) == "--game") {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    // The games measured keep nothing where a player's games are kept.
    const e2e::PrivateHome private_home;
    const char* binary = argc > 1 ? argv[1] : "build/vorn";
    const host::Recording recording = host::parse_recording(text, "long.keys");

    std::printf("a long game: %zu events, %zu bytes\n", recording.events.size(), text.size());
    std::printf("survey of where it leaves the game, median of 21: %.1f ms\n",
                median_ms(21, [&] { app::survey_record(recording); }));
    std::printf("played unseen to the hand-over, median of 21: %.1f ms\n",
                median_ms(21, [&] { play_unseen(recording); }));

    std::filesystem::create_directories(private_home.state_folder());
    const std::filesystem::path keep = private_home.state_folder() / "game.keys";
    std::printf("vorn --continue start -> the map it left, median of 11: %.1f ms\n",
                start_to_ms(binary, {"--continue"}, "you are at", keep, text));
    std::filesystem::remove(keep);
    std::printf("vorn start -> the title's first picture, for comparison: %.1f ms\n",
                start_to_ms(binary, {}, "\xE2\x96", keep, ""));
    return 0;
}
