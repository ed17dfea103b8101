// The whole game, title included, driven by a random stream of key presses on the headless host.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/fatal_error.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    host::HeadlessHost host;
    host.set_recording(false);
    // Each byte is one key press; the bytes 0xF0 and up end a group of keys, so that keys reach
    // the game at several waits. A clock reading comes from the first bytes.
    double clock = 0;
    std::size_t i = 0;
    for (; i < size && i < 3; ++i)
        clock = clock * 256 + data[i];
    host.set_clock(clock);
    std::vector<console::Key> group;
    for (; i < size; ++i) {
        if (data[i] >= 0xF0) {
            host.press_group(group);
            group.clear();
        } else {
            group.push_back({data[i] == '\n' ? std::uint8_t{13} : data[i], 0});
        }
    }
    host.press_group(group);
    game::Game game(host);
    host.set_sound_tick([&game] { game.music.generator().tick(); });
    long hand_overs = 0;
    try {
        game::run_game(game, [&](const game::Next&) {
            // The game always waits for keys within a few hand-overs.
            if (++hand_overs > 100'000) __builtin_trap();
        });
    } catch (const host::Shutdown&) {
    }
    return 0;
}
