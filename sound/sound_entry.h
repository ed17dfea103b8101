#pragma once

#include <cstdint>

namespace vorn::sound {

// The tone generator's clock: a pitch is a divisor of it, and 2048 of its periods make one
// fast tick.
constexpr std::uint32_t clock_rate = 1193182;
constexpr std::uint32_t periods_per_tick = 2048;
// Divisor 36 (about 33 kHz) is silence; lower divisors are raised to it.
constexpr std::uint16_t silent_divisor = 36;

// One queued sound: `on_ticks` fast ticks of the pitch `divisor` (at least 1), then `off_ticks`
// fast ticks of silence.
struct SoundEntry {
    std::uint16_t divisor = silent_divisor;
    std::uint32_t on_ticks = 1;
    std::uint16_t off_ticks = 0;

    friend bool operator==(const SoundEntry&, const SoundEntry&) = default;
};

}  // namespace vorn::sound
