/*
 * Checks the conversions between sound ticks, sample positions and times, in both directions and
 * over spans long enough to overflow a careless product.
 */
#include "sound/tick_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vorn::sound {
namespace {

using std::chrono::nanoseconds;

constexpr std::uint64_t clock = 1193182;

TEST(TickClock, SamplesAndTimesOfTicks) {
    struct Case {
        std::uint64_t tick;
        std::uint32_t rate;
        std::uint64_t sample;
        std::int64_t ns;
    };
    // Samples are cut down to whole ones: at 44100 the first tick falls at 75.69, giving 75. Times
    // come out at the next nanosecond, 1,716,418.8 giving 1,716,419.
    const Case cases[] = {
        {0, 48000, 0, 0},
        // 2048 / 1,193,182 s = 1,716,418.8… ns; × 48000 = 82.38… samples.
        {1, 48000, 82, 1'716'419},
        {1, 44100, 75, 1'716'419},
        {2, 48000, 164, 3'432'838},
        // One full turn of the clock: exactly 2048 s.
        {clock, 48000, 2048ULL * 48000, 2'048'000'000'000},
        {clock + 1, 44100, 2048ULL * 44100 + 75, 2'048'001'716'419},
        // Ten years of ticks: the products would pass 64 bits if they were not split.
        {clock * 154'000, 48000, 154'000ULL * 2048 * 48000, 154'000LL * 2'048'000'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(tick_start_sample(c.tick, c.rate), c.sample);
        EXPECT_EQ(tick_start_time(c.tick), nanoseconds(c.ns));
    }
}

TEST(TickClock, LastTickStartedIsTheInverseOfTheStartTime) {
    for (const std::uint64_t tick : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{582},
                                     clock - 1, clock, clock + 1, clock * 1000 + 12345}) {
        SCOPED_TRACE(tick);
        const nanoseconds start = tick_start_time(tick);
        EXPECT_EQ(last_tick_started(start), tick);
        // One nanosecond before its start a tick must not count yet, which holds only if the start
        // time is never rounded to before the true start.
        EXPECT_EQ(last_tick_started(start - nanoseconds(1)), tick - 1);
    }
    EXPECT_EQ(last_tick_started(nanoseconds(0)), 0u);
    // Times before the start give tick 0 rather than wrapping around.
    EXPECT_EQ(last_tick_started(nanoseconds(-5)), 0u);
}

}  // namespace
}  // namespace vorn::sound
