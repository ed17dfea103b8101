#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sound/pitch_renderer.h"
#include "sound/sound_renderer.h"

namespace vorn::sound {
namespace {

struct Stamped {
    std::uint64_t tick;
    std::uint16_t divisor;
};

// Some tones, a staccato tune's notes with their silences, and a stop before the end.
std::vector<SoundEntry> mixed_entries() {
    std::vector<SoundEntry> entries;
    for (std::uint16_t divisor = 1311; divisor <= 1340; divisor += 3)
        entries.push_back({divisor, 29, 0});
    for (std::uint16_t divisor : {602, 753, 903, 1129, 1355, 1694, 2008})
        entries.push_back({divisor, 7, 7});
    entries.push_back({36, 12, 0});
    entries.push_back({20, 5, 0});  // too high to hear: silence
    entries.push_back({2008, 29, 29});
    return entries;
}

// Runs a generator over `entries` tick by tick, as the page does, and notes each change of
// pitch with the tick it happens at.
std::vector<Stamped> pitch_changes(const std::vector<SoundEntry>& entries, std::uint64_t first) {
    ToneGenerator generator;
    std::size_t next = 0;
    std::vector<Stamped> changes;
    std::uint16_t shown = silent_divisor;
    for (std::uint64_t tick = first; next < entries.size() || !generator.idle(); ++tick) {
        while (next < entries.size() && generator.append(entries[next]))
            ++next;
        generator.tick();
        if (generator.divisor() != shown) {
            shown = generator.divisor();
            changes.push_back({tick, shown});
        }
    }
    return changes;
}

std::vector<float> native_render(const std::vector<SoundEntry>& entries, int rate,
                                 std::size_t length) {
    ToneGenerator generator;
    SoundRenderer renderer(generator, rate);
    std::vector<float> out(length);
    std::size_t next = 0;
    for (std::size_t at = 0; at < length; at += 64) {
        while (next < entries.size() && generator.append(entries[next]))
            ++next;
        renderer.render(std::span<float>(out).subspan(at, std::min<std::size_t>(64, length - at)));
    }
    return out;
}

class PitchRendering : public testing::TestWithParam<int> {};

// The worklet's renderer, fed the stamped changes in batches ahead of time, makes exactly the
// samples the native renderer makes of the generator itself, wherever the ticks are anchored.
TEST_P(PitchRendering, MatchesTheNativeRendererSampleForSample) {
    const int rate = GetParam();
    const std::vector<SoundEntry> entries = mixed_entries();
    constexpr std::size_t length = 60'000;
    const std::vector<float> want = native_render(entries, rate, length);
    for (const std::uint64_t anchor : {std::uint64_t{0}, std::uint64_t{987'654'321}}) {
        const std::vector<Stamped> changes = pitch_changes(entries, anchor);
        PitchRenderer renderer(rate);
        // Silence before the anchor, as when the context ran before the first sound.
        std::vector<float> before(300);
        renderer.render(before);
        for (float sample : before)
            ASSERT_EQ(sample, 0.0f);
        renderer.anchor(anchor);
        std::vector<float> got(length);
        std::size_t pushed = 0;
        for (std::size_t at = 0; at < length; at += 128) {
            // The changes up to 40 ticks ahead of the tick being rendered are known.
            for (; pushed < changes.size() && changes[pushed].tick < renderer.next_tick() + 40;
                 ++pushed)
                ASSERT_TRUE(renderer.push(changes[pushed].tick, changes[pushed].divisor));
            renderer.render(
                std::span<float>(got).subspan(at, std::min<std::size_t>(128, length - at)));
        }
        for (std::size_t i = 0; i < length; ++i)
            ASSERT_EQ(got[i], want[i])
                << "rate " << rate << ", anchor " << anchor << ", sample " << i;
        EXPECT_EQ(renderer.late_changes(), 0u);
        EXPECT_TRUE(renderer.at_rest());
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, PitchRendering, testing::Values(44100, 48000));

TEST(PitchRenderer, ALateChangeTakesEffectAtTheNextTickAndIsCounted) {
    PitchRenderer renderer(48000);
    renderer.anchor(100);
    std::vector<float> out(2000);
    renderer.render(out);
    const std::uint64_t reached = renderer.next_tick();
    ASSERT_GT(reached, 110u);
    EXPECT_TRUE(renderer.at_rest());
    ASSERT_TRUE(renderer.push(105, 1311));
    renderer.render(out);
    EXPECT_EQ(renderer.late_changes(), 1u);
    EXPECT_FALSE(renderer.at_rest());
    EXPECT_NE(out.back(), 0.0f);
}

TEST(PitchRenderer, RefusesChangesBeyondItsCapacity) {
    PitchRenderer renderer(48000);
    for (std::size_t i = 0; i < PitchRenderer::capacity; ++i)
        ASSERT_TRUE(renderer.push(i, 1311));
    EXPECT_FALSE(renderer.push(PitchRenderer::capacity, 1311));
}

}  // namespace
}  // namespace vorn::sound
