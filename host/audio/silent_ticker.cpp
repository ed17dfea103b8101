/*
 * Ticks the generator in real time from a worker thread. Its loop compares the ticks due since a
 * start moment with those done, runs the difference and wakes the host if one reported an event. A
 * dormant generator parks the loop until the waker callback sets a flag, guarded by a mutex the
 * loop releases only while waiting.
 */
#include "host/audio/silent_ticker.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "sound/tick_clock.h"

namespace vorn::host {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

SilentTicker::SilentTicker(sound::ToneGenerator& generator, Host& host)
    : generator_(generator), host_(host) {
    generator_.set_tick_waker(this);
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

SilentTicker::~SilentTicker() {
    thread_.request_stop();
    thread_.join();
    generator_.set_tick_waker(nullptr);
}

void SilentTicker::wake_ticks() noexcept {
    {
        const std::lock_guard lock(mutex_);
        woken_ = true;
    }
    woken_up_.notify_one();
}

void SilentTicker::run(const std::stop_token& stop) {
    Clock::time_point start = Clock::now();
    std::uint64_t done = 0;
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (generator_.dormant()) {
            // Nothing sounds: sleep until the game queues something, then count the ticks
            // afresh from that moment.
            woken_up_.wait(lock, stop, [this] { return woken_; });
            // Clearing the flag makes the next dormant spell wait for a new wake.
            woken_ = false;
            start = Clock::now();
            done = 0;
            continue;
        }
        woken_ = false;
        const std::uint64_t due = sound::last_tick_started(Clock::now() - start);
        bool changed = false;
        for (; done < due; ++done)
            changed |= generator_.tick() != sound::TickEvent::none;
        if (changed) host_.wake();
        // The predicate stays false, so only the time or a stop ends this wait: with 8 ticks done,
        // it lasts until tick 12 starts.
        woken_up_.wait_until(lock, stop, start + sound::tick_start_time(done + ticks_per_wake),
                             [] { return false; });
    }
}

}  // namespace vorn::host
