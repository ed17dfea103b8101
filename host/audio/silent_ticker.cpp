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
    : generator_(generator), host_(host), thread_([this](std::stop_token stop) { run(stop); }) {}

void SilentTicker::run(const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any stopped;
    const Clock::time_point start = Clock::now();
    std::uint64_t done = 0;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        const std::uint64_t due = ticks_by(Clock::now() - start);
        bool changed = false;
        for (; done < due; ++done)
            changed |= generator_.tick() != sound::TickEvent::none;
        if (changed) host_.wake();
        stopped.wait_until(lock, stop, start + tick_time(done + ticks_per_wake),
                           [] { return false; });
    }
}

}  // namespace vorn::host
