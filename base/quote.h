#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

// The longest outside text that a message quotes whole; file names are given more room.
constexpr std::size_t quote_longest = 40;
constexpr std::size_t quote_longest_name = 256;

// Text from outside the program (a file's contents, a file name, an argument, an environment
// variable) as a message shows it: printable ASCII as itself and every other byte as \xNN, so
// that nothing quoted can reach a terminal as a control. Text longer than `longest` characters
// is cut there and ends in "…".
std::string quote(std::string_view text, std::size_t longest = quote_longest);

}  // namespace vorn
