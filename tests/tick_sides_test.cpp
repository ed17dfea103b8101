#include "host/tick_sides/tick_sides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "host/virtual_time/virtual_time.h"
#include "sound/tone_generator.h"
#include "tests/thread_host.h"

namespace vorn::host {
namespace {

using namespace std::chrono_literals;

// A host whose waits keep virtual time while `own_time` holds, and take real time after.
class HandOverHost : public sound::ThreadHost {
  public:
    WaitTicks* wait_ticks() override { return own_time ? &time : nullptr; }

    VirtualTime time;
    bool own_time = true;
};

bool built_with(std::string_view name) {
    return std::ranges::find(tick_side_kinds(), name, &TickSideKind::name) !=
           tick_side_kinds().end();
}

// Waits, a few seconds at most, until the generator has played all it was given.
bool played_out(const sound::ToneGenerator& generator) {
    for (auto waited = 0ms; waited < 5s; waited += 1ms) {
        if (generator.idle()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

void queue_tones(sound::ToneGenerator& generator, int count, std::uint32_t ticks) {
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(generator.append({1193, ticks, 0}));
}

TEST(TickSides, TheHostsOwnTimeComesFirstThenTheDeviceThenTheClock) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string_view device = built_with("audio") ? "audio" : "silent";
    struct Case {
        bool own_time;
        std::string_view preferred;
        std::string_view runs;
    };
    const Case cases[] = {
        {true, "", "waits"},         {true, "silent", "waits"},   {true, "audio", "waits"},
        {false, "", device},         {false, "silent", "silent"}, {false, "waits", device},
        {false, "nonsense", device},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own_time << " " << c.preferred);
        HandOverHost host;
        host.own_time = c.own_time;
        sound::ToneGenerator generator;
        const TickSides sides(generator, host, c.preferred);
        EXPECT_EQ(sides.running(), c.runs);
    }
}

TEST(TickSides, ASideThatCannotRunHereChangesNothing) {
    HandOverHost host;
    host.own_time = false;
    sound::ToneGenerator generator;
    TickSides sides(generator, host, "silent");
    EXPECT_FALSE(sides.use("waits"));
    EXPECT_FALSE(sides.use("nonsense"));
    EXPECT_EQ(sides.running(), "silent");
}

// A saved game replayed on virtual time hands over to real time at a wait: the sound begun on
// virtual time is played out by the clock, and virtual time ticks it no more.
TEST(TickSides, ASoundBegunOnVirtualTimeIsPlayedOutByTheClock) {
    HandOverHost host;
    sound::ToneGenerator generator;
    TickSides sides(generator, host);
    ASSERT_EQ(sides.running(), "waits");
    queue_tones(generator, 3, 40);
    host.time.advance(VirtualTime::tick_start(60));
    ASSERT_FALSE(generator.idle());
    ASSERT_EQ(generator.queued(), 1u);

    host.own_time = false;
    ASSERT_TRUE(sides.use("silent"));
    const std::uint64_t virtual_ticks = host.time.sound_ticks();
    host.time.advance(1s);
    EXPECT_EQ(host.time.sound_ticks(), virtual_ticks);
    EXPECT_TRUE(played_out(generator));
}

// A mute key and its undoing, in the middle of a sound: each side takes the sound up where the
// one before left it, and it plays to its end.
TEST(TickSides, ASoundGoesOnThroughEveryHandOverToItsEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HandOverHost host;
    host.own_time = false;
    sound::ToneGenerator generator;
    TickSides sides(generator, host);
    queue_tones(generator, 8, 30);
    for (const std::string_view next : {"silent", "audio", "silent", "audio"}) {
        const std::size_t queued = generator.queued();
        for (auto waited = 0ms; generator.queued() == queued && waited < 2s; waited += 1ms)
            std::this_thread::sleep_for(1ms);
        ASSERT_LT(generator.queued(), queued) << "before " << next;
        ASSERT_EQ(sides.use(next), built_with(next));
    }
    EXPECT_TRUE(played_out(generator));
}

}  // namespace
}  // namespace vorn::host
