#pragma once

#include <optional>
#include <string_view>

#include "host/common/key_press.h"

namespace vorn::host {

// The named key that a keyboard event's `key` value names, if the game knows it. The browser
// has already applied Num Lock: the keypad's digits come as characters or as the cursor keys.
std::optional<NamedKey> named_key(std::string_view dom_key);

}  // namespace vorn::host
