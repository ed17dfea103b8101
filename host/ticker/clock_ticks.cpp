/*
 * Runs the generator's ticks on a worker thread that sleeps between runs and between batches.
 * Callers only set flags under the mutex and notify; run() reads them and decides whether to rest,
 * begin a run or catch up. Ticks run with the mutex held, which is why hold() can return knowing
 * that none is in progress.
 */
#include "host/ticker/clock_ticks.h"

#include <algorithm>

#include "sound/tick_clock.h"

namespace vorn::host {

ClockTicks::ClockTicks(sound::ToneGenerator& generator, Host& host)
    : generator_(generator), host_(host) {
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

ClockTicks::~ClockTicks() {
    thread_.request_stop();
    thread_.join();
}

void ClockTicks::wake(std::chrono::nanoseconds hold_off) noexcept {
    {
        const std::lock_guard lock(mutex_);
        woken_ = true;
        hold_off_ = hold_off;
    }
    woken_up_.notify_one();
}

void ClockTicks::hold() {
    const std::lock_guard lock(mutex_);
    held_ = true;
    // Clearing in_run_ makes the thread count from a new start after release().
    if (in_run_ && Clock::now() >= first_tick_) catch_up();
    in_run_ = false;
}

void ClockTicks::release() {
    {
        const std::lock_guard lock(mutex_);
        held_ = false;
    }
    woken_up_.notify_one();
}

void ClockTicks::catch_up() {
    const std::uint64_t due = sound::last_tick_started(Clock::now() - start_);
    bool changed = false;
    for (; done_ < due; ++done_)
        changed |= generator_.tick() != sound::TickEvent::none;
    if (changed) host_.wake();
}

void ClockTicks::run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        // A dormant generator does not end a run that is still held off; that is judged once
        // first_tick_ has come.
        if (held_ || (!in_run_ && generator_.dormant()) ||
            (in_run_ && generator_.dormant() && Clock::now() >= first_tick_)) {
            in_run_ = false;
            woken_up_.wait(lock, stop, [this] { return woken_ && !held_; });
            woken_ = false;
            continue;
        }
        if (!in_run_) {
            // The count starts afresh whenever sound starts after a rest.
            in_run_ = true;
            start_ = Clock::now();
            first_tick_ = start_ + hold_off_;
            done_ = 0;
        }
        woken_ = false;
        if (Clock::now() >= first_tick_) catch_up();
        const Clock::time_point next =
            std::max(first_tick_, start_ + sound::tick_start_time(done_ + ticks_per_wake));
        woken_up_.wait_until(lock, stop, next, [this] { return held_; });
    }
}

}  // namespace vorn::host
