/*
 * Two threads share a queue or a generator here, one feeding it and the other draining or ticking
 * it, and the checks are that nothing is lost, repeated or reordered. The values fed in are
 * counters, so a wrong entry shows as a wrong number. The last test lets a background ticker drive
 * the player while the test thread waits through its host.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host/ticker/silent_ticker.h"
#include "sound/music_player.h"
#include "tests/thread_host.h"

namespace vorn::sound {
namespace {

// Has no time limit: the condition must be one that the other thread will make true.
const WaitUntil spin = [](const std::function<bool()>& ready) {
    while (!ready())
        std::this_thread::yield();
};

// The full counter travels in `on_ticks`, while the divisor wraps at 65536: entry 9363 carries
// 65541 - 65536 = 5.
TEST(SoundQueueThreads, EveryEntryArrivesOnceAndInOrder) {
    constexpr std::uint32_t count = 200000;
    SoundQueue queue;
    std::jthread consumer([&] {
        for (std::uint32_t expected = 0; expected < count;) {
            const auto entry = queue.front();
            if (!entry) {
                std::this_thread::yield();
                continue;
            }
            queue.pop();
            ASSERT_EQ(entry->on_ticks, expected);
            ASSERT_EQ(entry->divisor, static_cast<std::uint16_t>(expected * 7));
            ++expected;
        }
    });
    for (std::uint32_t i = 0; i < count;) {
        if (queue.push({static_cast<std::uint16_t>(i * 7), i, static_cast<std::uint16_t>(i)}))
            ++i;
        else
            std::this_thread::yield();
    }
    consumer.join();
    EXPECT_TRUE(queue.empty());
}

// The game thread appends, waits and stops while another thread ticks flat out.
TEST(ToneGeneratorThreads, EntriesAreTakenInOrderThroughStartsAndStops) {
    constexpr std::uint32_t count = 20000;
    ToneGenerator generator;
    std::atomic<bool> done{false};
    std::vector<std::uint32_t> taken;
    std::jthread ticker([&] {
        while (!done.load()) {
            if (generator.tick() == TickEvent::entry) taken.push_back(generator.current().divisor);
        }
    });
    for (std::uint32_t i = 1; i <= count; ++i) {
        if (!generator.has_room()) {
            // If a stop came right after the entry that filled the queue, no append can restart
            // the generator, and room would never appear.
            generator.start();
            spin([&] { return generator.has_room(); });
        }
        ASSERT_TRUE(generator.append(
            {static_cast<std::uint16_t>(i), i % 7 + 1, static_cast<std::uint16_t>(i % 3)}));
        if (i % 997 == 0) generator.stop();
        if (i % 1500 == 0) spin([&] { return generator.all_but_finished(); });
    }
    // A stopped generator counts as idle even with entries queued, so it must be running before
    // this wait.
    generator.start();
    spin([&] { return generator.idle(); });
    done = true;
    // `taken` has no lock; joining first makes it safe to read here.
    ticker.join();
    // A stop cuts the entry playing short; every entry is still taken once, in order.
    ASSERT_EQ(taken.size(), count);
    for (std::uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(taken[i], i + 1) << "at " << i;
}

TEST(SilentTicker, DrivesForegroundMusicToItsEnd) {
    ThreadHost host;
    MusicPlayer music;
    host::SilentTicker ticker(music.generator(), host);
    music.play("t255 l64 ml cdefgab", host.waiter());
    EXPECT_TRUE(music.generator().all_but_finished());
    for (int i = 0; i < 40; ++i)
        music.tone(2000, 0.05, host.waiter());
    music.finish(host.waiter());
    EXPECT_TRUE(music.generator().idle());
}

}  // namespace
}  // namespace vorn::sound
