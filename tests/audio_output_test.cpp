#include "host/audio/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/music_player.h"
#include "tests/sample_analysis.h"
#include "tests/temp_dir.h"
#include "tests/thread_host.h"

namespace vorn::sound {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Music through an AudioOutput that rests after `rest_after`, with the lines it reports.
struct Output {
    ThreadHost host;
    MusicPlayer music;
    std::mutex mutex;
    std::vector<std::string> lines;
    host::AudioOutput audio;

    explicit Output(std::chrono::milliseconds rest_after = 2000ms)
        : audio(music.generator(), host, options(rest_after)) {}
    host::AudioOptions options(std::chrono::milliseconds rest_after) {
        host::AudioOptions options;
        options.rest_after = rest_after;
        options.report = [this](std::string_view line) {
            const std::lock_guard lock(mutex);
            lines.emplace_back(line);
        };
        return options;
    }
    // The lines reported so far.
    std::vector<std::string> reports() {
        const std::lock_guard lock(mutex);
        return lines;
    }
};

// A directory of its own for SDL's disk driver to write to.
struct DiskAudio {
    testing_support::TempDir dir{"vorn-audio"};
    DiskAudio() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file().c_str(), 1);
    }
    std::string file() const { return (dir / "audio.raw").string(); }
    std::vector<float> samples() const { return read_samples(file()); }
};

// Plays `clock_ticks` of one tone and returns how long it took to sound, from the call to the
// generator going idle.
Clock::duration play_tone(Output& out, double clock_ticks) {
    const auto start = Clock::now();
    out.music.tone(1000, clock_ticks, out.host.waiter());
    out.music.finish(out.host.waiter());
    return Clock::now() - start;
}

// Nearly a tone's length by the sound's clock. A device tells the end of a sound as it renders
// it, up to a buffer ahead, and SDL's dummy and disk drivers run a little fast (10 ms for a
// buffer of 10.7 ms); a sound skipped or ticked twice over would fall far short.
Clock::duration least_length(double clock_ticks) {
    return std::chrono::nanoseconds(
        static_cast<long long>(0.85 * clock_ticks * 32 * 1e9 * 2048 / 1193182));
}

bool becomes(const std::function<bool()>& condition, Clock::duration limit = 10s) {
    for (const auto end = Clock::now() + limit; Clock::now() < end;
         std::this_thread::sleep_for(5ms))
        if (condition()) return true;
    return false;
}

TEST(AudioOutput, DrivesMusicThroughTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Output out;
    if (!out.audio.wait_for_device()) GTEST_SKIP() << "SDL has no dummy audio driver";
    EXPECT_GT(out.audio.sample_rate(), 0);
    out.music.play("t255 l64 ms cdefgab", out.host.waiter());
    out.music.finish(out.host.waiter());
    EXPECT_TRUE(out.music.generator().idle());
    EXPECT_TRUE(out.reports().empty());
}

// After a rest the device closes; the next sound opens it again and lasts its full length by
// the clock, however long the opening takes.
TEST(AudioOutput, ClosesAtRestAndOpensAgainForTheNextSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Output out(100ms);
    if (!out.audio.wait_for_device()) GTEST_SKIP() << "SDL has no dummy audio driver";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(becomes([&] { return !out.audio.device_open(); })) << "the device never rested";
        std::jthread watch([&] { EXPECT_TRUE(becomes([&] { return out.audio.device_open(); })); });
        EXPECT_GE(play_tone(out, 10.0), least_length(10.0));
    }
    EXPECT_TRUE(out.reports().empty());
}

TEST(AudioOutput, WithNoDeviceTheClockKeepsTimeAndOneLineSaysSo) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Output out;
    EXPECT_FALSE(out.audio.wait_for_device());
    EXPECT_GE(play_tone(out, 2.0), least_length(2.0));
    ASSERT_EQ(out.reports().size(), 1u);
    EXPECT_EQ(out.reports()[0].rfind("playing without sound: ", 0), 0u) << out.reports()[0];
    EXPECT_EQ(out.reports()[0].find('\n'), std::string::npos);
}

TEST(AudioOutput, ADeviceThatWillNotOpenAgainLeavesTheClockKeepingTime) {
    const DiskAudio disk;
    Output out(50ms);
    ASSERT_TRUE(out.audio.wait_for_device());
    ASSERT_TRUE(becomes([&] { return !out.audio.device_open(); }));
    fs::remove_all(disk.dir.path());
    EXPECT_GE(play_tone(out, 5.0), least_length(5.0));
    EXPECT_GE(play_tone(out, 1.0), least_length(1.0));
    EXPECT_EQ(out.reports().size(), 1u);
}

// Ending the run in the middle of a tone lets the sound ring down before the device stops, so
// the last sample written is below the smallest 16-bit step instead of a cut.
TEST(AudioOutput, EndingMidToneRingsDownFirst) {
    const DiskAudio disk;
    {
        Output out;
        ASSERT_TRUE(out.audio.wait_for_device());
        out.music.tone(900, 20.0, out.host.waiter());
        std::this_thread::sleep_for(200ms);
    }
    const std::vector<float> samples = disk.samples();
    std::size_t last = samples.size();
    while (last > 0 && samples[last - 1] == 0.0f)
        --last;
    ASSERT_GT(last, 4800u) << "too little sound recorded";
    float loudest = 0.0f;
    for (std::size_t i = 0; i < last; ++i)
        loudest = std::max(loudest, std::abs(samples[i]));
    EXPECT_GT(loudest, 0.1f);
    EXPECT_LT(std::abs(samples[last - 1]), 1.0f / 32768.0f);
}

}  // namespace
}  // namespace vorn::sound
