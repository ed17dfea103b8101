#pragma once

#include <cstdint>

// What the page's tick side and the audio worklet agree on.
namespace vorn::host::worklet_link {

// The page runs the ticks this far ahead of the tick the worklet has reached, about 50 ms:
// enough to cover the page's scheduling, so that each change of pitch reaches the worklet
// before its tick.
constexpr std::uint64_t lead_ticks = 29;

// The worklet reports how far it has rendered after this many render quanta of 128 frames,
// about 11 ms at 48 kHz, while it has anything to play.
constexpr int quanta_per_report = 4;

}  // namespace vorn::host::worklet_link
