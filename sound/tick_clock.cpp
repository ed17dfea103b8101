#include "sound/tick_clock.h"

#include "sound/sound_entry.h"

namespace vorn::sound {

namespace {

constexpr std::uint64_t clock = clock_rate;
constexpr std::uint64_t per_tick = periods_per_tick;
// In 2048 seconds exactly 1,193,182 ticks start.
constexpr std::uint64_t whole_ns = per_tick * 1'000'000'000ULL;

}  // namespace

std::uint64_t tick_start_sample(std::uint64_t tick, std::uint32_t rate) {
    const std::uint64_t whole = tick / clock;
    const std::uint64_t part = tick % clock;
    return whole * per_tick * rate + part * per_tick * rate / clock;
}

std::chrono::nanoseconds tick_start_time(std::uint64_t tick) {
    const std::uint64_t whole = tick / clock;
    const std::uint64_t part = tick % clock;
    return std::chrono::nanoseconds(whole * whole_ns + (part * whole_ns + clock - 1) / clock);
}

std::uint64_t last_tick_started(std::chrono::nanoseconds elapsed) {
    if (elapsed.count() < 0) return 0;
    const auto ns = static_cast<std::uint64_t>(elapsed.count());
    return ns / whole_ns * clock + ns % whole_ns * clock / whole_ns;
}

}  // namespace vorn::sound
