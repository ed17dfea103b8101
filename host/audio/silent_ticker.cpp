#include "host/audio/silent_ticker.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vorn::host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t clock_rate = sound::clock_rate;
// Nanoseconds in which exactly clock_rate ticks fall (2048 s).
constexpr std::uint64_t whole_period_ns = sound::periods_per_tick * 1'000'000'000ULL;

// When the nth tick falls, in nanoseconds from the start, rounded up. Split so that no product
// overflows 64 bits however long the run.
std::chrono::nanoseconds tick_time(std::uint64_t n) {
    const std::uint64_t whole = n / clock_rate;
    const std::uint64_t part = n % clock_rate;
    return std::chrono::nanoseconds(whole * whole_period_ns +
                                    (part * whole_period_ns + clock_rate - 1) / clock_rate);
}

// How many ticks have fallen after `elapsed`.
std::uint64_t ticks_by(std::chrono::nanoseconds elapsed) {
    const auto ns = static_cast<std::uint64_t>(elapsed.count());
    return ns / whole_period_ns * clock_rate + ns % whole_period_ns * clock_rate / whole_period_ns;
}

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
            woken_ = false;
            start = Clock::now();
            done = 0;
            continue;
        }
        woken_ = false;
        const std::uint64_t due = ticks_by(Clock::now() - start);
        bool changed = false;
        for (; done < due; ++done)
            changed |= generator_.tick() != sound::TickEvent::none;
        if (changed) host_.wake();
        woken_up_.wait_until(lock, stop, start + tick_time(done + ticks_per_wake),
                             [] { return false; });
    }
}

}  // namespace vorn::host
