#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/interface/host.h"
#include "sound/tone_generator.h"

namespace vorn::host {

// Runs the tone generator's tick step on a thread of its own by a monotonic clock. A run begins
// when the game wakes a dormant generator: tick n of the run falls 2048 × n periods of the
// 1,193,182 Hz clock after that moment, and after a late wake the missed ticks are run at once,
// so nothing drifts. The run ends when the generator is dormant again, and the thread sleeps
// until the next wake. Calls host.wake() whenever a tick changed what a waiter watches.
//
// Another tick side (an audio device) may take the generator over with hold() and give it back
// with release(); meanwhile this one runs no tick.
class ClockTicks {
  public:
    // Ticks are run in batches of this many, to wake up less often.
    static constexpr int ticks_per_wake = 4;

    ClockTicks(sound::ToneGenerator& generator, Host& host);
    // Stops the thread and waits for it.
    ~ClockTicks();
    ClockTicks(const ClockTicks&) = delete;
    ClockTicks& operator=(const ClockTicks&) = delete;

    // The generator may have work. A run that begins now runs its first tick no sooner than
    // `hold_off` from now (then with every tick due since now), so that a tick side about to
    // take over can start the sound from its beginning instead.
    void wake(std::chrono::nanoseconds hold_off = {}) noexcept;
    // Returns once no tick of this thread runs, having run the ticks due by now; from then on
    // the caller's tick side owns the generator. A run still held off is dropped unticked.
    void hold();
    // The generator is this thread's again.
    void release();

  private:
    using Clock = std::chrono::steady_clock;

    void run(const std::stop_token& stop);
    // Runs the ticks of the current run that are due by now.
    void catch_up();

    sound::ToneGenerator& generator_;
    Host& host_;
    std::mutex mutex_;
    std::condition_variable_any woken_up_;
    bool woken_ = false;
    bool held_ = false;
    bool in_run_ = false;
    std::chrono::nanoseconds hold_off_{};
    Clock::time_point start_;
    Clock::time_point first_tick_;
    std::uint64_t done_ = 0;
    std::jthread thread_;
};

}  // namespace vorn::host
