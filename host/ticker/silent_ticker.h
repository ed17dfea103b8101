#pragma once

#include "host/interface/host.h"
#include "host/interface/tick_side.h"
#include "host/ticker/clock_ticks.h"
#include "sound/tone_generator.h"

namespace vorn::host {

// Keeps the sound's timing with no sound at all, for machines without an audio device and for
// players who want silence: the tone generator's ticks run by a monotonic clock (ClockTicks),
// and the thread sleeps while the generator is dormant.
class SilentTicker : public TickSide, private sound::TickWaker {
  public:
    static constexpr int ticks_per_wake = ClockTicks::ticks_per_wake;

    SilentTicker(sound::ToneGenerator& generator, Host& host);
    ~SilentTicker() override;
    SilentTicker(const SilentTicker&) = delete;
    SilentTicker& operator=(const SilentTicker&) = delete;

  private:
    void wake_ticks() noexcept override { ticks_.wake(); }

    sound::ToneGenerator& generator_;
    ClockTicks ticks_;
};

}  // namespace vorn::host
