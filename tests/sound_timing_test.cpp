#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/headless_game.h"

namespace vorn::game {
namespace {

using testing_support::HeadlessGame;

constexpr std::string_view opening = "t150l64mso4bgec<afl16d";
constexpr std::string_view whistle = "t200l64mlo4c#<ba#ag#ggf#fed#dc#";

std::vector<std::uint64_t> ticks_taken(const HeadlessGame& run) {
    std::vector<std::uint64_t> ticks;
    for (const auto& t : run.taken)
        ticks.push_back(t.tick);
    return ticks;
}

TEST(SoundTiming, FortySixTonesWaitForRoomFromTheThirtyThird) {
    HeadlessGame run;
    std::vector<std::uint64_t> returned;
    for (int i = 0; i < 46; ++i) {
        tone(run.game, 900, 0.9);
        returned.push_back(run.now());
    }
    // 32 fill the queue; the 33rd waits for the tick that starts the first, and each later one
    // for the end of a tone: the loop ends as the 14th tone begins, 13 tones in.
    for (int call = 1; call <= 46; ++call) {
        const std::uint64_t expected =
            call <= 32 ? 0 : 1 + 29 * static_cast<std::uint64_t>(call - 33);
        EXPECT_EQ(returned[static_cast<std::size_t>(call - 1)], expected) << "call " << call;
    }
    EXPECT_EQ(run.taken.size(), 14u);
    finish_sound(run.game);
    EXPECT_EQ(run.now(), 1u + 46 * 29);
    ASSERT_EQ(run.taken.size(), 46u);
    for (std::size_t i = 1; i < 46; ++i)
        EXPECT_EQ(run.taken[i].tick - run.taken[i - 1].tick, 29u);
}

TEST(SoundTiming, ForegroundTuneReturnsWithAtMostTenTicksLeft) {
    HeadlessGame run;
    play_music(run.game, opening);
    EXPECT_EQ(ticks_taken(run), (std::vector<std::uint64_t>{1, 15, 29, 43, 57, 71, 85}));
    // The last D sounds for 29 ticks: the call returns with 10 of them and its silence to run.
    EXPECT_EQ(run.now(), 85u + 19);
    finish_sound(run.game);
    EXPECT_EQ(run.now(), 85u + 58);

    HeadlessGame legato;
    play_music(legato.game, whistle);
    ASSERT_EQ(legato.taken.size(), 13u);
    EXPECT_EQ(legato.now(), legato.taken.back().tick);
    EXPECT_EQ(legato.now(), 1u + 12 * 10);
}

TEST(SoundTiming, BackgroundReturnsOnceAllIsQueued) {
    HeadlessGame run;
    play_music(run.game, "mb t255 l64 " + std::string(3, 'c'));
    EXPECT_EQ(run.now(), 0u);
    finish_sound(run.game);

    HeadlessGame forty;
    play_music(forty.game, "mb t255 l64 " + std::string(40, 'c'));
    EXPECT_EQ(forty.taken.size(), 8u);
    EXPECT_EQ(forty.now(), forty.taken.back().tick);
}

TEST(SoundTiming, ToneAfterABackgroundTuneSoundsAfterIt) {
    HeadlessGame run;
    play_music(run.game, "mb cde");
    tone(run.game, 440, 1);
    finish_sound(run.game);
    ASSERT_EQ(run.taken.size(), 4u);
    EXPECT_EQ(run.taken[3].entry, (sound::SoundEntry{2711, 32, 0}));
    EXPECT_EQ(run.taken[3].tick, run.taken[2].tick + 291);
}

TEST(SoundTiming, ZeroDurationStopsAtOnceAndKeepsTheQueue) {
    HeadlessGame run;
    play_music(run.game, "mb cde");
    pause(run.game, 100);  // 15 ms: the c is sounding
    tone(run.game, 440, 0);
    EXPECT_TRUE(run.game.music.generator().idle());
    pause(run.game, 10000);
    EXPECT_EQ(run.taken.size(), 1u);
    // The next entry starts the generator again, behind the d and e that waited.
    const std::uint64_t restart = run.now();
    tone(run.game, 440, 1);
    finish_sound(run.game);
    ASSERT_EQ(run.taken.size(), 4u);
    EXPECT_EQ(run.taken[1].tick, restart + 1);
    EXPECT_EQ(run.taken[3].entry.divisor, 2711);
}

TEST(SoundTiming, StoppedWithAFullQueueStartsAgainForRoom) {
    HeadlessGame run;
    for (int i = 0; i < 32; ++i)
        tone(run.game, 900, 0.9);
    tone(run.game, 900, 0);
    tone(run.game, 1000, 0.9);  // waits for room, which only a running generator makes
    finish_sound(run.game);
    EXPECT_EQ(run.taken.size(), 33u);
}

}  // namespace
}  // namespace vorn::game
