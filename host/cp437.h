#pragma once

#include <cstdint>
#include <optional>

namespace vorn::host {

// The Unicode glyph that shows PC character `code`. Never a control character, so a cell's
// contents can never act on the terminal.
char32_t cp437_glyph(std::uint8_t code);

// The PC character code of a typed Unicode character, where the PC character set has one.
std::optional<std::uint8_t> cp437_code(char32_t code_point);

}  // namespace vorn::host
