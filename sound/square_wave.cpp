#include "sound/square_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn::sound {

namespace {

// Pitches from here up cannot be heard and would alias; they are played as silence.
constexpr double highest_pitch = 20000.0;
constexpr double ramp_seconds = 0.0005;
constexpr double blocker_corner_hz = 10.0;
// Below the smallest step of 16-bit audio: an output stopped here cannot click.
constexpr float rest_level = 1.0f / 32768.0f;

// The correction that turns a step of the naive square wave into a band-limited one, for a
// step at phase 0 of a wave moving `dt` periods per sample.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

SquareWave::SquareWave(int sample_rate)
    : rate_(sample_rate),
      gain_step_(static_cast<float>(1.0 / std::max(1.0, ramp_seconds * sample_rate))),
      blocker_pole_(
          static_cast<float>(1.0 - 2.0 * std::numbers::pi * blocker_corner_hz / sample_rate)) {}

void SquareWave::set_pitch(std::uint16_t divisor) noexcept {
    if (divisor == divisor_) return;
    divisor_ = divisor;
    const double pitch = static_cast<double>(clock_rate) / divisor;
    const bool audible = divisor > silent_divisor && pitch < std::min(highest_pitch, rate_ * 0.45);
    target_gain_ = audible ? 1.0f : 0.0f;
    // While silent the phase runs on at the last audible pitch, so a fade-out stays clean.
    if (audible) increment_ = pitch / rate_;
}

float SquareWave::next_sample() noexcept {
    float wave = 0.0f;
    if (gain_ > 0.0f || target_gain_ > 0.0f) {
        const double dt = increment_;
        double value = phase_ < 0.5 ? 1.0 : -1.0;
        value += blep(phase_, dt);
        const double half_on = phase_ < 0.5 ? phase_ + 0.5 : phase_ - 0.5;
        value -= blep(half_on, dt);
        phase_ += dt;
        if (phase_ >= 1.0) phase_ -= 1.0;
        if (gain_ < target_gain_) gain_ = std::min(target_gain_, gain_ + gain_step_);
        if (gain_ > target_gain_) gain_ = std::max(target_gain_, gain_ - gain_step_);
        wave = static_cast<float>(value) * gain_ * level;
    }
    const float out = wave - blocker_in_ + blocker_pole_ * blocker_out_;
    blocker_in_ = wave;
    // Flush the blocker's tail to zero well below hearing instead of into denormals.
    blocker_out_ = std::abs(out) < 1e-9f ? 0.0f : out;
    return blocker_out_;
}

bool SquareWave::at_rest() const noexcept {
    return gain_ == 0.0f && target_gain_ == 0.0f && std::abs(blocker_out_) < rest_level;
}

}  // namespace vorn::sound
