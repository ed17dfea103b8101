#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <random>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"

namespace vorn::game {
namespace {

// A million hand-overs through every site with random answers: the stack depth at each hand-over
// and the heap in use stay the same however long the game goes on.
TEST(Soak, MillionHandOversKeepStackAndHeapFlat) {
    constexpr long total = 1'000'000;
    constexpr std::array<std::string_view, 30> strokes = {
        "n",  "s",   "e",   "w",      "e",      "s",         "f",        "B",  "q",  "",
        "Y\r", "y\r", "N\r", "n\r",   "S\r",    "C\r",       "c\r",      "R\r", "L\r", "\r",
        "d\r", "Q\r", "T\r", "x\r",   "SQUARE\r", "round\r", "OPEN DOOR\r", "QUIT\r", "no\r", "eeeeeeesssssss"};
    std::mt19937 random(12345);
    host::HeadlessHost host;
    host.set_recording(false);
    host.set_key_source([&]() -> std::optional<std::vector<console::Key>> {
        std::vector<console::Key> keys;
        for (char c : strokes[random() % strokes.size()])
            keys.push_back({static_cast<std::uint8_t>(c), 0});
        if (keys.empty()) keys.push_back({'\r', 28});
        return keys;
    });
    host.set_clock_source([&] { return (random() % 86'400'000) / 1000.0; });
    Game game(host);

    long handed_over = 0;
    const char* stack_mark = nullptr;
    std::size_t heap_at_start = 0;
    std::array<bool, 64> seen{};
    const SceneObserver observer = [&](const Next& next) {
        const char here = 0;
        if (stack_mark == nullptr) stack_mark = &here;
        ASSERT_EQ(&here, stack_mark) << "the stack grew at hand-over " << handed_over;
        seen[static_cast<std::size_t>(next.scene)] = true;
        if (++handed_over == 10'000) heap_at_start = mallinfo2().uordblks;
        if (handed_over >= total) throw host::Shutdown(0);
    };
    try {
        // Goodbye ends a run; the soak starts a new game and goes on.
        for (;;) run_game(game, observer);
    } catch (const host::Shutdown&) {
    }
    EXPECT_EQ(handed_over, total);
    EXPECT_LE(mallinfo2().uordblks, heap_at_start + 64 * 1024);
    // Subroutines are called, not handed over to; the title runs before the chain.
    std::string missed;
    for (std::size_t i = 0; i <= static_cast<std::size_t>(SceneId::TitleSequence); ++i)
        if (!seen[i]) missed += std::string(scene_name(static_cast<SceneId>(i))) + " ";
    EXPECT_EQ(missed,
              "BossScreen GameQuitConfirm CastleHall JunkRoom WallOpened ShaftRoom CaveCorner "
              "LumpFight BottomWord DiningRoom ThroneSearch Spiderwebs SlabTrap TitleSequence ");
}

}  // namespace
}  // namespace vorn::game
