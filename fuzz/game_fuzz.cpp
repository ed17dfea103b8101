// The whole game, title included, driven by a random stream of key presses: once on the headless
// host, and once on the plain host as lines of text, whose output must hold nothing but text and
// line ends.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"
#include "host/plain/plain_host.h"
#include "tests/memory_plain_io.h"

namespace {

using namespace vorn;

// Runs the game on `host` until its keys run out or it ends.
void play(host::Host& host, game::Game& game) {
    long hand_overs = 0;
    try {
        game::run_game(game, [&](const game::Next&) {
            // The game always waits for keys within a few hand-overs.
            if (++hand_overs > 100'000) __builtin_trap();
        });
        host.leave_final_screen(game.display());
    } catch (const host::Shutdown&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A clock reading comes from the first bytes. Then each byte is one key press; the bytes
    // 0xF0 and up end a group of keys, so that keys reach the game at several waits. On the
    // plain host the groups and line feeds end lines.
    double clock = 0;
    std::size_t i = 0;
    for (; i < size && i < 3; ++i)
        clock = clock * 256 + data[i];

    host::HeadlessHost headless;
    headless.set_recording(false);
    headless.set_clock(clock);
    std::vector<console::Key> group;
    std::vector<std::string> lines(1);
    for (; i < size; ++i) {
        if (data[i] >= 0xF0) {
            headless.press_group(group);
            group.clear();
            lines.emplace_back();
        } else {
            group.push_back({data[i] == '\n' ? std::uint8_t{13} : data[i], 0});
            if (data[i] == '\n')
                lines.emplace_back();
            else
                lines.back() += static_cast<char>(data[i]);
        }
    }
    headless.press_group(group);
    {
        game::Game game(headless);
        headless.set_sound_tick([&game] { game.music.generator().tick(); });
        play(headless, game);
    }

    std::string out;
    {
        const bool utf8 = (static_cast<long>(clock) & 1) == 0;
        host::PlainSettings settings{.virtual_time = true, .clock_start = clock};
        if (!utf8)
            settings.encoding = [](char32_t glyph) {
                return std::string(1, glyph < 0x7F ? static_cast<char>(glyph) : '?');
            };
        host::PlainHost plain(std::make_unique<host::MemoryPlainIo>(lines, out), settings);
        game::Game game(plain);
        plain.virtual_time()->set_sound_tick([&game] { game.music.generator().tick(); });
        play(plain, game);
    }
    for (const char c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) __builtin_trap();
    }
    return 0;
}
