#pragma once

#include <cstdint>
#include <vector>

#include "pictures/picture.h"

namespace vorn::host {

// One terminal cell of the graphics screen as shown with half blocks.
struct ViewCell {
    char32_t glyph;           // the upper half block, a blank, or a printed character's glyph
    std::uint8_t foreground;  // PC colour 0..15: the upper half, or the character
    std::uint8_t background;  // PC colour 0..15: the lower half, or behind the character

    friend bool operator==(const ViewCell&, const ViewCell&) = default;
};

constexpr char32_t upper_half_block = U'\u2580';

// The graphics screen as a grid of terminal cells, row by row from the top.
struct GraphicsView {
    int scale;  // each half of a cell shows a square of scale x scale pixels
    int rows;
    int columns;
    std::vector<ViewCell> cells;
    std::uint8_t paper = 0;  // the PC colour of colour number 0

    const ViewCell& at(int row, int column) const {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
};

// The largest scale of 4, 2 and 1 pixels a side per half cell at which the whole picture fits
// a terminal of `rows` by `columns` cells; 4 when none does.
int graphics_scale(int rows, int columns);

// The fewest rows a terminal plays in, one short of the grid: the text screen shows 24 of its
// rows, the graphics screen all of it with 4 or 5 picture rows to a half cell.
constexpr int least_rows = 24;

// The picture at the largest scale that fits the terminal, in 24 rows where the terminal has no
// more. A half shows the strongest colour number in its block, so that lines one pixel wide stay
// visible. Where a square holds more
// than one pixel, a text cell whose printed character has not been drawn over shows as that
// character, at the top left of its area, the rest of the area blank.
GraphicsView compose_graphics(const pictures::Picture& picture, int rows, int columns);

}  // namespace vorn::host
