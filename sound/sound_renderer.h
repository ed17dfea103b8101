#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "sound/square_wave.h"
#include "sound/tone_generator.h"

namespace vorn::sound {

// Turns the tone generator into samples at `sample_rate`: runs its tick step at the first
// sample of every fast tick and plays a band-limited square wave of 1,193,182 / divisor Hz.
// Fast tick n starts at sample floor(n × 2048 × rate / 1,193,182), counted from the first
// sample rendered, so durations never drift. The wave itself is a SquareWave.
class SoundRenderer {
  public:
    static constexpr float level = SquareWave::level;

    // While `*muted` holds, the output is silent and everything else goes on as before: the
    // tick steps, and with them the sound's timing. It is read once a call.
    SoundRenderer(ToneGenerator& generator, int sample_rate,
                  const std::atomic<bool>* muted = nullptr);

    // Fills `out` with the next mono samples. Returns true when a tick step changed what a
    // waiting game thread watches. Never blocks, locks or allocates.
    bool render(std::span<float> out) noexcept;
    // Fills `out` with the sound coming to rest, running no tick step: the level ramps down and
    // the DC blocker rings out, so that an output stopped afterwards ends without a step.
    void render_fade_out(std::span<float> out) noexcept;
    // True once the output has come to rest: no level, and what the DC blocker still gives out
    // is below the smallest step of 16-bit audio. Stopping the output here cannot click.
    bool at_rest() const noexcept;

    int sample_rate() const { return rate_; }
    std::uint64_t samples_rendered() const { return sample_; }
    // The first sample of fast tick `tick`.
    std::uint64_t tick_start(std::uint64_t tick) const;

  private:
    // The pitch the wave plays: the generator's, or silence while muted.
    std::uint16_t heard_divisor() const noexcept;

    ToneGenerator& generator_;
    int rate_;
    const std::atomic<bool>* muted_;
    bool muting_ = false;
    SquareWave wave_;
    std::uint64_t sample_ = 0;
    std::uint64_t tick_ = 0;
    std::uint64_t next_tick_sample_ = 0;
};

}  // namespace vorn::sound
