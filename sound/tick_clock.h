#pragma once

#include <chrono>
#include <cstdint>

namespace vorn::sound {

// The one clock of sound. Fast tick n starts n × 2048 periods of the 1,193,182 Hz clock after
// tick 0. Every position is computed from the absolute tick count, never by adding up rounded
// pieces, and the products are split so that no intermediate value overflows 64 bits while the
// result itself fits.

// The first sample of tick `tick` at `rate` samples a second: floor(n × 2048 × rate / 1,193,182).
std::uint64_t tick_start_sample(std::uint64_t tick, std::uint32_t rate);

// When tick `tick` starts, after tick 0, rounded up to a whole nanosecond.
std::chrono::nanoseconds tick_start_time(std::uint64_t tick);

// The last tick that has started `elapsed` after tick 0: the greatest n with
// tick_start_time(n) <= elapsed. Zero for a negative `elapsed`.
std::uint64_t last_tick_started(std::chrono::nanoseconds elapsed);

}  // namespace vorn::sound
