#pragma once

#include <array>

namespace vorn::host {

// How a PC colour is shown on a terminal with a given number of colours.
struct TerminalColor {
    short index;  // the terminal's colour number
    bool bold;    // shown bright through bold (eight-colour terminals)
};

// The terminal colour for each of the sixteen PC colours: the nearest entries of the 256-colour
// cube and grey ramp where the terminal has them (its first sixteen are themed by the user, so
// they are not trusted to hold the PC colours), else the terminal's sixteen colours by name,
// else its eight with bold for the bright half. `colors` is the terminal's colour count.
std::array<TerminalColor, 16> terminal_colors(int colors);

}  // namespace vorn::host
