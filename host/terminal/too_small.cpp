/*
 * Words the message for a terminal too small to play in, with its present size filled in.
 */
#include "host/terminal/too_small.h"

namespace vorn::host {

std::vector<std::string> too_small_request(int columns, int rows) {
    // The second line takes 25 columns besides the digits of the two sizes, leaving 15 for those
    // within 40.
    return {
        "vorn needs a terminal of at least",
        "80 x 24; this one is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
        "Make it larger, or play at any size",
        "in a window (vorn-window), in the",
        "web page, or as text (vorn --plain).",
    };
}

}  // namespace vorn::host
