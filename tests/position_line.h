#pragma once

#include <string>

namespace vorn::testing_support {

// The line under the map that says where the player is, at column x and row y.
inline std::string position_line(int x, int y) {
    std::string line = "you are at     " + std::to_string(x) + " ";
    line.resize(28, ' ');
    return line + " " + std::to_string(y);
}

}  // namespace vorn::testing_support
