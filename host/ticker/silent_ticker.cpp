/*
 * Passes the generator's wakes to a ClockTicks thread, unhooking itself before that thread is
 * stopped.
 */
#include "host/ticker/silent_ticker.h"

namespace vorn::host {

SilentTicker::SilentTicker(sound::ToneGenerator& generator, Host& host)
    : generator_(generator), ticks_(generator, host) {
    generator_.set_tick_waker(this);
}

SilentTicker::~SilentTicker() {
    generator_.set_tick_waker(nullptr);
}

}  // namespace vorn::host
