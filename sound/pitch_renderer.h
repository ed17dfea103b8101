#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/square_wave.h"

namespace vorn::sound {

// Plays the tone generator's pitch as a list of changes, each stamped with the fast tick whose
// first sample it takes effect at, for a renderer that cannot see the generator itself. Ticks are
// counted from an anchor: the anchored tick starts at the next sample rendered and each later
// tick n at floor((n − anchor) × 2048 × rate / 1,193,182) samples after it, so that the output
// is the one SoundRenderer makes of the same generator. Never blocks, locks or allocates.
class PitchRenderer {
  public:
    static constexpr std::size_t capacity = 1024;

    explicit PitchRenderer(int sample_rate);

    // Fast tick `tick` starts at the next sample; or, when it lies at most `keep_within` ticks
    // ahead in the present count, where that count puts it, so that a sound that follows closely
    // keeps its place. Changes still pending stay.
    void anchor(std::uint64_t tick, std::uint64_t keep_within = 0) noexcept;
    // The pitch becomes `divisor` at the start of fast tick `tick`. Stamps come in order; a
    // change whose tick has passed takes effect at the next tick. False, changing nothing,
    // when `capacity` changes are pending.
    bool push(std::uint64_t tick, std::uint16_t divisor) noexcept;
    // Fills `out` with the next mono samples. Before the first anchor no tick starts.
    void render(std::span<float> out) noexcept;

    // Every tick below this one has started.
    std::uint64_t next_tick() const noexcept { return tick_; }
    // Nothing is pending and the output is silent.
    bool at_rest() const noexcept { return head_ == tail_ && wave_.at_rest(); }
    // The changes that came after their tick had started.
    std::uint64_t late_changes() const noexcept { return late_; }

  private:
    struct Change {
        std::uint64_t tick;
        std::uint16_t divisor;
    };

    void start_tick() noexcept;

    std::uint32_t rate_;
    SquareWave wave_;
    std::array<Change, capacity> pending_{};
    std::size_t head_ = 0;  // free-running counts of changes applied and pushed
    std::size_t tail_ = 0;
    bool anchored_ = false;
    std::uint64_t anchor_tick_ = 0;
    std::uint64_t anchor_sample_ = 0;
    std::uint64_t sample_ = 0;
    std::uint64_t tick_ = 0;
    std::uint64_t next_tick_sample_ = 0;
    std::uint64_t late_ = 0;
};

}  // namespace vorn::sound
