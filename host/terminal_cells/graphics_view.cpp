#include "host/terminal_cells/graphics_view.h"

#include <algorithm>
#include <array>

#include "host/common/cp437.h"

namespace vorn::host {

namespace {

using pictures::Picture;

// The strongest colour number in the block of `width` by `height` pixels at (left, top).
int strongest(const Picture& picture, int left, int top, int width, int height) {
    int color = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            color = std::max(color, picture.pixel(x, y));
    return color;
}

// The first picture row of half `half` of `halves` that share the picture's height.
int half_top(int half, int halves) {
    return half * Picture::height / halves;
}

}  // namespace

int graphics_scale(int rows, int columns) {
    for (int scale : {1, 2}) {
        if (rows >= Picture::height / (2 * scale) && columns >= Picture::width / scale)
            return scale;
    }
    return 4;
}

GraphicsView compose_graphics(const Picture& picture, int rows, int columns) {
    const int scale = graphics_scale(rows, columns);
    // At the smallest scale the picture's 200 rows may have to share fewer cells: each half
    // then shows 4 or 5 of them.
    const int view_rows = scale == 4 ? std::min(Picture::height / 8, std::max(rows, least_rows))
                                     : Picture::height / (2 * scale);
    GraphicsView view{scale,
                      view_rows,
                      Picture::width / scale,
                      {},
                      static_cast<std::uint8_t>(picture.shown_color(0))};
    view.cells.reserve(static_cast<std::size_t>(view.rows * view.columns));
    std::array<std::uint8_t, 4> shown{};
    for (int number = 0; number < 4; ++number)
        shown[static_cast<std::size_t>(number)] =
            static_cast<std::uint8_t>(picture.shown_color(number));

    const int halves = 2 * view.rows;
    for (int row = 0; row < view.rows; ++row) {
        const int upper = half_top(2 * row, halves);
        const int lower = half_top(2 * row + 1, halves);
        const int end = half_top(2 * row + 2, halves);
        for (int column = 0; column < view.columns; ++column) {
            const int x = column * scale;
            const auto top =
                shown[static_cast<std::size_t>(strongest(picture, x, upper, scale, lower - upper))];
            const auto bottom =
                shown[static_cast<std::size_t>(strongest(picture, x, lower, scale, end - lower))];
            view.cells.push_back(top == bottom ? ViewCell{U' ', top, top}
                                               : ViewCell{upper_half_block, top, bottom});
        }
    }
    if (scale == 1) return view;

    // A text cell of 8 x 8 pixels covers this many terminal columns, and the terminal rows
    // whose first picture row lies in it: one each where 25 text rows share 24 terminal rows,
    // and none for the last of them, which shows as pixels only.
    const int cell_columns = Picture::cell_size / scale;
    for (int text_row = 1; text_row <= Picture::rows; ++text_row) {
        const int y = (text_row - 1) * Picture::cell_size;
        const int first_row = (y * view.rows + Picture::height - 1) / Picture::height;
        const int end_row =
            std::min(view.rows, ((y + Picture::cell_size) * view.rows + Picture::height - 1) /
                                    Picture::height);
        for (int text_column = 1; text_column <= Picture::columns; ++text_column) {
            const auto printed = picture.printed(text_row, text_column);
            if (!printed) continue;
            const std::uint8_t ink = shown[printed->color];
            const std::uint8_t paper = shown[0];
            for (int row = first_row; row < end_row; ++row) {
                for (int c = 0; c < cell_columns; ++c) {
                    const int column = (text_column - 1) * cell_columns + c;
                    const bool first = row == first_row && c == 0;
                    view.cells[static_cast<std::size_t>(row * view.columns + column)] =
                        ViewCell{first ? cp437_glyph(printed->character) : U' ', ink, paper};
                }
            }
        }
    }
    return view;
}

}  // namespace vorn::host
