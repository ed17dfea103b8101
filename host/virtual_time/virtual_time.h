#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "host/interface/tick_side.h"

namespace vorn::host {

// Time that passes only when the game waits: a pause moves it on at once, and the sound ticks
// by the same amount, so a whole run takes no real time and gives the same result every time.
class VirtualTime final : public WaitTicks {
  public:
    // Called once for every sound tick that virtual time passes.
    void set_sound_tick(std::function<void()> tick) { sound_tick_ = std::move(tick); }
    // Each sound tick that virtual time passes ticks `generator`.
    void tick_in_waits(sound::ToneGenerator* generator) override;

    // Moves time on by `duration`, running every sound tick that starts meanwhile.
    void advance(std::chrono::microseconds duration);
    // Runs sound ticks, moving time on to each, until `ready()` holds. Throws std::logic_error
    // when no sound ticks, or when a virtual hour passes first (a fault of the sound model).
    void run_sound_until(const std::function<bool()>& ready);

    std::chrono::microseconds now() const { return now_; }
    std::uint64_t sound_ticks() const { return ticks_; }

    // When sound tick `tick` starts, rounded up to a microsecond.
    static std::chrono::microseconds tick_start(std::uint64_t tick);

  private:
    std::function<void()> sound_tick_;
    std::chrono::microseconds now_{0};
    std::uint64_t ticks_ = 0;
};

}  // namespace vorn::host
