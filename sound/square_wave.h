#pragma once

#include <cstdint>

#include "sound/sound_entry.h"

namespace vorn::sound {

// A band-limited square wave of 1,193,182 / divisor Hz at `sample_rate`, one sample at a time.
// The phase runs on across changes of pitch; switching between sound and silence ramps the
// level over half a millisecond, and a DC blocker keeps the output centred.
class SquareWave {
  public:
    // Peak level of the wave, about −15 dBFS.
    static constexpr float level = 0.18f;

    explicit SquareWave(int sample_rate);

    // Divisor 36, and pitches too high to hear, are silence.
    void set_pitch(std::uint16_t divisor) noexcept;
    float next_sample() noexcept;
    // True when the output is at rest: silent, with no ramp left, and what the DC blocker still
    // gives out below the smallest step of 16-bit audio, so stopping the output here cannot
    // click.
    bool at_rest() const noexcept;

  private:
    int rate_;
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
