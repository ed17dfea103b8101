#pragma once

#include <cstdint>

namespace vorn::console {

// Attribute byte: bits 0-3 foreground 0..15, bits 4-6 background 0..7, bit 7 blink.
using Attribute = std::uint8_t;

constexpr Attribute default_attribute = 0x07;  // light grey on black

constexpr int foreground_of(Attribute a) {
    return a & 0x0F;
}
constexpr int background_of(Attribute a) {
    return (a >> 4) & 0x07;
}
constexpr bool blinks(Attribute a) {
    return (a & 0x80) != 0;
}

// One character cell: an 8-bit code shown through the PC character set, and its attribute.
struct TextCell {
    std::uint8_t character = ' ';
    Attribute attribute = default_attribute;

    friend bool operator==(const TextCell&, const TextCell&) = default;
};

}  // namespace vorn::console
