/*
 * Builds the table that turns PC colours into terminal colours. terminal_colors() takes one of
 * three ways by the terminal's colour count; with 256 or more, nearest_xterm() compares the
 * palette's colour with what xterm_color() computes for each entry from 16 up.
 */
#include "host/terminal_cells/color_map.h"

#include <limits>

#include "host/common/pc_palette.h"

namespace vorn::host {

namespace {

// PC colour order is blue-green-red in bits 0-2; the terminal's is red-green-blue.
constexpr std::array<short, 8> by_name = {0, 4, 2, 6, 1, 5, 3, 7};

// Holds for 16 to 255 only; lower indexes would give a negative cube position. 196 is cube
// position 180, which splits into steps 5, 0 and 0: pure red.
Rgb xterm_color(int index) {
    if (index >= 232) {
        const auto level = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {level, level, level};
    }
    constexpr std::array<std::uint8_t, 6> steps = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return {steps[static_cast<std::size_t>(cube / 36)],
            steps[static_cast<std::size_t>(cube / 6 % 6)],
            steps[static_cast<std::size_t>(cube % 6)]};
}

short nearest_xterm(Rgb want) {
    short best = 16;
    long best_distance = std::numeric_limits<long>::max();
    for (int index = 16; index < 256; ++index) {
        const Rgb have = xterm_color(index);
        const long dr = have.r - want.r, dg = have.g - want.g, db = have.b - want.b;
        // A squared distance that weighs green most and blue least; no root is needed just to
        // compare.
        const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // On a tie the lower index stays.
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<short>(index);
        }
    }
    return best;
}

}  // namespace

std::array<TerminalColor, 16> terminal_colors(int colors) {
    std::array<TerminalColor, 16> map{};
    for (std::size_t pc = 0; pc < map.size(); ++pc) {
        // PC colours 4 and 12 both give 1 here; with sixteen colours 12 then becomes 9, with eight
        // it stays 1 and is bold.
        const short named = by_name[pc % 8];
        const bool bright = pc >= 8;
        if (colors >= 256) {
            map[pc] = {nearest_xterm(pc_palette[pc]), false};
        } else if (colors >= 16) {
            map[pc] = {static_cast<short>(named + (bright ? 8 : 0)), false};
        } else {
            map[pc] = {named, bright};
        }
    }
    return map;
}

}  // namespace vorn::host
