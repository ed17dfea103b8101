#pragma once

#include <array>
#include <cstdint>

namespace vorn::pictures {

// The 8 x 8 glyph of PC character `code`: row 0 at the top, bit 7 the leftmost pixel.
std::array<std::uint8_t, 8> glyph_rows(std::uint8_t code);

}  // namespace vorn::pictures
