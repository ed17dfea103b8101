#pragma once

#include <cstdint>
#include <span>

#include "sound/tone_generator.h"

namespace vorn::sound {

// Turns the tone generator into samples at `sample_rate`: runs its tick step at the first
// sample of every fast tick and plays a band-limited square wave of 1,193,182 / divisor Hz.
// Fast tick n starts at sample floor(n × 2048 × rate / 1,193,182), counted from the first
// sample rendered, so durations never drift. The phase runs on across entries; switching
// between sound and silence ramps the level over half a millisecond, and a DC blocker keeps the
// output centred.
class SoundRenderer {
  public:
    // Peak level of the square wave, about −15 dBFS.
    static constexpr float level = 0.18f;

    SoundRenderer(ToneGenerator& generator, int sample_rate);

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
    void set_pitch(std::uint16_t divisor) noexcept;
    float next_sample() noexcept;

    ToneGenerator& generator_;
    int rate_;
    std::uint64_t sample_ = 0;
    std::uint64_t tick_ = 0;
    std::uint64_t next_tick_sample_ = 0;
    std::uint16_t divisor_ = silent_divisor;
    double phase_ = 0.0;      // 0..1 through one period of the square wave
    double increment_ = 0.0;  // periods per sample
    float gain_ = 0.0f;
    float target_gain_ = 0.0f;
    float gain_step_;
    float blocker_pole_;
    float blocker_in_ = 0.0f;
    float blocker_out_ = 0.0f;
};

}  // namespace vorn::sound
