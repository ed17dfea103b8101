#pragma once

#include <cstdint>

#include "console/key_queue.h"

// The keys of the PC keyboard as the keyboard queue holds them: the character code and the scan
// code of the key. Keys without a character carry code 0.
namespace vorn::host::pc_keys {

using console::Key;

constexpr Key no_char(std::uint8_t scan) {
    return Key{0, scan};
}

constexpr Key enter{13, 28};
constexpr Key backspace{8, 14};
constexpr Key escape{27, 1};
constexpr Key tab{9, 15};
constexpr Key back_tab = no_char(15);

constexpr Key up = no_char(72);
constexpr Key down = no_char(80);
constexpr Key left = no_char(75);
constexpr Key right = no_char(77);
constexpr Key home = no_char(71);
constexpr Key end = no_char(79);
constexpr Key page_up = no_char(73);
constexpr Key page_down = no_char(81);
constexpr Key insert = no_char(82);
constexpr Key del = no_char(83);

// F1 to F12; n is 1..12.
constexpr Key function_key(int n) {
    if (n <= 10) return no_char(static_cast<std::uint8_t>(58 + n));
    return no_char(static_cast<std::uint8_t>(122 + n));
}

}  // namespace vorn::host::pc_keys
