#pragma once

#include <string>
#include <vector>

namespace vorn::host {

// What a terminal too small to play in shows, a line at a time, none wider than 40 columns:
// the size the game needs, the size this one has, and the ways to play at any size.
std::vector<std::string> too_small_request(int columns, int rows);

}  // namespace vorn::host
