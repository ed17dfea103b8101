#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

#include "sound/sound_renderer.h"
#include "tests/sample_analysis.h"

namespace vorn::sound {
namespace {

constexpr std::array<std::uint16_t, 46> warble_divisors = {
    1314, 1312, 1311, 1311, 1311, 1312, 1314, 1315, 1318, 1321, 1324, 1327, 1330, 1331, 1334, 1337,
    1339, 1340, 1340, 1340, 1340, 1339, 1337, 1334, 1333, 1330, 1327, 1324, 1321, 1318, 1315, 1314,
    1312, 1311, 1311, 1311, 1312, 1312, 1315, 1316, 1319, 1322, 1325, 1328, 1331, 1333};

// Renders everything queued on `generator` one sample at a time, noting where it started and
// stopped running.
struct Rendered {
    std::vector<float> samples;
    std::uint64_t first = 0;  // first sample after the start
    std::uint64_t end = 0;    // first sample after the generator went idle

    Rendered(ToneGenerator& generator, int rate, std::size_t tail) {
        SoundRenderer renderer(generator, rate);
        bool started = false;
        float sample = 0.0f;
        while (!started || generator.running()) {
            renderer.render({&sample, 1});
            if (!started && generator.running()) {
                started = true;
                first = samples.size();
            }
            samples.push_back(sample);
        }
        end = samples.size() - 1;
        std::vector<float> rest(tail);
        renderer.render(rest);
        samples.insert(samples.end(), rest.begin(), rest.end());
    }
};

class RenderedWarble : public testing::TestWithParam<int> {};

TEST_P(RenderedWarble, LastsItsTicksToWithinOneSample) {
    const int rate = GetParam();
    ToneGenerator generator;
    std::vector<SoundEntry> pending;
    for (std::uint16_t divisor : warble_divisors)
        pending.push_back({divisor, 29, 0});
    // The queue holds 32; the rest go in as places free up.
    SoundRenderer renderer(generator, rate);
    std::size_t next = 0;
    std::vector<float> samples;
    std::int64_t first = -1;
    float sample = 0.0f;
    while (first < 0 || generator.running() || next < pending.size()) {
        while (next < pending.size() && generator.append(pending[next]))
            ++next;
        renderer.render({&sample, 1});
        if (first < 0 && generator.running()) first = static_cast<std::int64_t>(samples.size());
        samples.push_back(sample);
    }
    const auto length = static_cast<double>(samples.size() - 1 - static_cast<std::size_t>(first));
    EXPECT_NEAR(length, 1334.0 * 2048.0 * rate / 1193182.0, 1.0);

    // Each tone at its pitch, measured inside its own stretch of samples.
    const double per_tone = 29.0 * 2048.0 * rate / 1193182.0;
    for (std::size_t i = 0; i < warble_divisors.size(); ++i) {
        const auto from = static_cast<std::size_t>(first + std::llround((i + 0.1) * per_tone));
        const auto to = static_cast<std::size_t>(first + std::llround((i + 0.9) * per_tone));
        const double pitch =
            measured_pitch(std::span<const float>(samples).subspan(from, to - from), rate);
        EXPECT_NEAR(pitch, 1193182.0 / warble_divisors[i], 0.15) << "tone " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SoundRenderer, RenderedWarble, testing::Values(44100, 48000, 96000));

TEST(SoundRenderer, ChunkSizesDoNotChangeTheOutput) {
    std::vector<float> whole(48000);
    std::vector<float> pieces(48000);
    {
        ToneGenerator generator;
        for (int i = 0; i < 20; ++i)
            generator.append({static_cast<std::uint16_t>(1000 + 37 * i), 20, 9});
        SoundRenderer(generator, 48000).render(whole);
    }
    {
        ToneGenerator generator;
        for (int i = 0; i < 20; ++i)
            generator.append({static_cast<std::uint16_t>(1000 + 37 * i), 20, 9});
        SoundRenderer renderer(generator, 48000);
        std::size_t at = 0;
        for (std::size_t size = 1; at < pieces.size(); size = size * 7 % 1013 + 1) {
            const std::size_t n = std::min(size, pieces.size() - at);
            renderer.render(std::span<float>(pieces).subspan(at, n));
            at += n;
        }
    }
    EXPECT_EQ(whole, pieces);
}

// Muting silences the output from the next buffer on, after the wave's short ramp, and the
// sound's timing goes on as if heard: the tones end where they would have, and unmuting in the
// middle of a tone is heard from there at its pitch.
TEST(SoundRenderer, MutedSoundIsSilentAndKeepsItsTiming) {
    constexpr int rate = 48000;
    constexpr std::size_t buffer = 512;
    const auto play = [](std::atomic<bool>* muted, const std::function<void(std::size_t)>& at) {
        ToneGenerator generator;
        for (int i = 0; i < 20; ++i)
            generator.append({static_cast<std::uint16_t>(1300 + 11 * i), 29, 0});
        SoundRenderer renderer(generator, rate, muted);
        std::vector<float> samples;
        std::vector<float> chunk(buffer);
        std::size_t ended = 0;
        for (std::size_t n = 0; samples.size() < 12 * rate / 10; ++n) {
            at(n);
            renderer.render(chunk);
            samples.insert(samples.end(), chunk.begin(), chunk.end());
            if (ended == 0 && !generator.running()) ended = samples.size();
        }
        return std::pair{samples, ended};
    };
    const auto [heard, heard_end] = play(nullptr, [](std::size_t) {});

    std::atomic<bool> muted{true};
    const auto [silent, silent_end] = play(&muted, [](std::size_t) {});
    EXPECT_EQ(silent_end, heard_end);
    EXPECT_LT(*std::max_element(silent.begin(), silent.end()), 1e-6f);

    // Heard, muted after 10 buffers, heard again after 40.
    const auto [mixed, mixed_end] = play(&muted, [&muted](std::size_t n) {
        if (n == 0) muted = false;
        if (n == 10) muted = true;
        if (n == 40) muted = false;
    });
    EXPECT_EQ(mixed_end, heard_end);
    const auto loudest = [&](std::size_t from, std::size_t to) {
        float most = 0.0f;
        for (std::size_t i = from; i < to; ++i)
            most = std::max(most, std::abs(mixed[i]));
        return most;
    };
    // Half a millisecond of ramp, then only the DC blocker coming to rest, then nothing until
    // the switch back.
    EXPECT_LT(loudest(10 * buffer + rate / 1000, 40 * buffer), 0.01f * SoundRenderer::level);
    EXPECT_LT(loudest(10 * buffer + rate / 10, 40 * buffer), 1e-5f);
    EXPECT_GT(loudest(0, 10 * buffer), 0.1f);
    const std::size_t back = 40 * buffer + rate / 1000;
    EXPECT_GT(loudest(back, back + buffer), 0.1f);
    const auto stretch = std::span<const float>(mixed).subspan(back, 8 * buffer);
    const auto same = std::span<const float>(heard).subspan(back, 8 * buffer);
    EXPECT_NEAR(measured_pitch(stretch, rate), measured_pitch(same, rate), 0.5);
}

TEST(SoundRenderer, SameTonesJoinWithoutAPhaseJump) {
    // Three entries of one pitch must read as one steady wave.
    ToneGenerator generator;
    for (int i = 0; i < 3; ++i)
        generator.append({1311, 29, 0});
    const Rendered out(generator, 48000, 0);
    const auto crossings =
        rising_crossings(std::span<const float>(out.samples).subspan(out.first + 200));
    ASSERT_GT(crossings.size(), 100u);
    const double period = 48000.0 * 1311 / 1193182;
    for (std::size_t i = 1; i + 1 < crossings.size(); ++i)
        EXPECT_NEAR(crossings[i] - crossings[i - 1], period, 0.3) << "crossing " << i;
}

TEST(SoundRenderer, LegatoNotesFollowWithNoGap) {
    ToneGenerator generator;
    for (std::uint16_t divisor : {1063, 1205, 1277, 1355, 1427, 1506, 1506, 1595})
        generator.append({divisor, 10, 0});
    const Rendered out(generator, 48000, 0);
    std::size_t quiet = 0;
    std::size_t longest_quiet = 0;
    // Skip the fade-in; a gap would show as a run of near-silent samples.
    for (std::size_t i = out.first + 48; i < out.end; ++i) {
        quiet = std::abs(out.samples[i]) < SoundRenderer::level / 2 ? quiet + 1 : 0;
        longest_quiet = std::max(longest_quiet, quiet);
    }
    EXPECT_LE(longest_quiet, 2u);
}

TEST(SoundRenderer, LevelAndSilence) {
    ToneGenerator generator;
    generator.append({1129, 100, 100});  // C of octave 4, then its silent part
    generator.append({36, 50, 0});       // a rest
    generator.append({47, 50, 0});       // about 25 kHz: inaudible, played as silence
    const Rendered out(generator, 48000, 9600);
    const auto tone_part = std::span<const float>(out.samples).subspan(out.first, 8000);
    const float peak = *std::max_element(tone_part.begin(), tone_part.end());
    EXPECT_NEAR(peak, SoundRenderer::level, 0.1f * SoundRenderer::level);
    EXPECT_NEAR(measured_pitch(tone_part.subspan(100), 48000), 1193182.0 / 1129, 0.2);
    // From a few milliseconds after the sounding part, nothing is heard.
    const std::size_t silent_from = out.first + 100ULL * 2048 * 48000 / 1193182 + 240;
    const float loudest = *std::max_element(
        out.samples.begin() + static_cast<std::ptrdiff_t>(silent_from), out.samples.end(),
        [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_LT(std::abs(loudest), 0.01f * SoundRenderer::level);
    EXPECT_EQ(out.samples.back(), 0.0f);
}

TEST(SoundRenderer, AStopIsHeardAtOnceNotAtTheNextTick) {
    // At 48 kHz a tick lasts about 82 samples; the stop falls 49 samples before the next one.
    ToneGenerator generator;
    generator.append({1311, 1000, 0});
    SoundRenderer renderer(generator, 48000);
    std::vector<float> before(3000);
    renderer.render(before);
    generator.stop();
    std::vector<float> after(120);
    renderer.render(after);
    EXPECT_FALSE(generator.running());
    // Only the half-millisecond fade (24 samples) follows the stop.
    const float loudest = *std::max_element(after.begin() + 30, after.end(), [](float a, float b) {
        return std::abs(a) < std::abs(b);
    });
    EXPECT_LT(std::abs(loudest), 0.05f * SoundRenderer::level);
}

}  // namespace
}  // namespace vorn::sound
