#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::host {

// The Unicode glyph that shows PC character `code`. Never a control character, so a cell's
// contents can never act on the terminal.
char32_t cp437_glyph(std::uint8_t code);

// The PC character code of a typed Unicode character, where the PC character set has one.
std::optional<std::uint8_t> cp437_code(char32_t code_point);

// The PC character codes of the characters of a UTF-8 text, in order. Characters with no PC code
// and malformed sequences are left out.
std::vector<std::uint8_t> cp437_codes(std::string_view utf8);

// Appends `glyph`, a character of the Basic Multilingual Plane such as every glyph of the PC
// character set, to `out` in UTF-8.
void append_utf8(std::string& out, char32_t glyph);

}  // namespace vorn::host
