#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace vorn::host {

// Writes `prompt` on the terminal's normal screen, as a program asks before it takes the screen
// over, and reads bytes one by one, unechoed, until `answers` takes one; that byte is returned.
// Standard input and output must be a terminal. Its modes are given back before this returns or
// throws. A signal that ends a process, or the terminal going away, ends the run with Shutdown.
std::uint8_t ask_one_key(std::string_view prompt, const std::function<bool(std::uint8_t)>& answers);

}  // namespace vorn::host
