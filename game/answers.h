#pragma once

#include <initializer_list>
#include <string_view>

namespace vorn::game {

// True when `answer` equals one of `choices` exactly, case and blanks included.
inline bool is_one_of(std::string_view answer, std::initializer_list<std::string_view> choices) {
    for (std::string_view choice : choices)
        if (answer == choice) return true;
    return false;
}

}  // namespace vorn::game
