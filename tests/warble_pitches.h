#pragma once

#include <array>

namespace vorn::testing_support {

// The castle gate's warble: the pitch in Hz of each of its 46 tones, as the game rounds them.
inline constexpr std::array<int, 46> warble_pitches = {
    908, 909, 910, 910, 910, 909, 908, 907, 905, 903, 901, 899, 897, 896, 894, 892,
    891, 890, 890, 890, 890, 891, 892, 894, 895, 897, 899, 901, 903, 905, 907, 908,
    909, 910, 910, 910, 909, 909, 907, 906, 904, 902, 900, 898, 896, 895};

}  // namespace vorn::testing_support
