/*
 * Keeps time as a plain number that waits move on, running the sound ticks it passes. Both ways of
 * moving time share one tick count, so they can be mixed without running a tick twice.
 */
#include "host/virtual_time/virtual_time.h"

#include <algorithm>
#include <stdexcept>

#include "sound/tick_clock.h"
#include "sound/tone_generator.h"

namespace vorn::host {

std::chrono::microseconds VirtualTime::tick_start(std::uint64_t tick) {
    return std::chrono::ceil<std::chrono::microseconds>(sound::tick_start_time(tick));
}

void VirtualTime::tick_in_waits(sound::ToneGenerator* generator) {
    if (generator == nullptr)
        sound_tick_ = nullptr;
    else
        sound_tick_ = [generator] { generator->tick(); };
}

void VirtualTime::advance(std::chrono::microseconds duration) {
    now_ += duration;
    if (!sound_tick_) return;
    // Ticks are counted from the absolute time, so nothing drifts.
    while (tick_start(ticks_ + 1) <= now_) {
        sound_tick_();
        ++ticks_;
    }
}

void VirtualTime::run_sound_until(const std::function<bool()>& ready) {
    if (!sound_tick_) throw std::logic_error("waiting for sound with no sound ticking");
    // At about 582.6 ticks a second, these 2,098,800 ticks last just over an hour.
    for (int i = 0; i < 3600 * 583; ++i) {
        // Time never goes back, even if the next tick's start already lies behind now_.
        now_ = std::max(now_, tick_start(ticks_ + 1));
        sound_tick_();
        ++ticks_;
        if (ready()) return;
    }
    throw std::logic_error("sound wait never ended");
}

}  // namespace vorn::host
