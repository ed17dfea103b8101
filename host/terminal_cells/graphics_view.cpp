#include "host/terminal_cells/graphics_view.h"

#include <algorithm>
#include <array>

#include "host/common/cp437.h"

namespace vorn::host {

namespace {

using pictures::Picture;

// The strongest colour number in the square of `scale` pixels a side at (left, top).
int strongest(const Picture& picture, int left, int top, int scale) {
    int color = 0;
    for (int y = top; y < top + scale; ++y)
        for (int x = left; x < left + scale; ++x)
            color = std::max(color, picture.pixel(x, y));
    return color;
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
    GraphicsView view{scale,
                      Picture::height / (2 * scale),
                      Picture::width / scale,
                      {},
                      static_cast<std::uint8_t>(picture.shown_color(0))};
    view.cells.reserve(static_cast<std::size_t>(view.rows * view.columns));
    std::array<std::uint8_t, 4> shown{};
    for (int number = 0; number < 4; ++number)
        shown[static_cast<std::size_t>(number)] =
            static_cast<std::uint8_t>(picture.shown_color(number));

    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            const int x = column * scale;
            const int y = row * 2 * scale;
            const auto top = shown[static_cast<std::size_t>(strongest(picture, x, y, scale))];
            const auto bottom =
                shown[static_cast<std::size_t>(strongest(picture, x, y + scale, scale))];
            view.cells.push_back(top == bottom ? ViewCell{U' ', top, top}
                                               : ViewCell{upper_half_block, top, bottom});
        }
    }
    if (scale == 1) return view;

    // A text cell of 8 x 8 pixels covers this many terminal cells.
    const int cell_columns = Picture::cell_size / scale;
    const int cell_rows = Picture::cell_size / (2 * scale);
    for (int text_row = 1; text_row <= Picture::rows; ++text_row) {
        for (int text_column = 1; text_column <= Picture::columns; ++text_column) {
            const auto printed = picture.printed(text_row, text_column);
            if (!printed) continue;
            const std::uint8_t ink = shown[printed->color];
            const std::uint8_t paper = shown[0];
            for (int r = 0; r < cell_rows; ++r) {
                for (int c = 0; c < cell_columns; ++c) {
                    const int row = (text_row - 1) * cell_rows + r;
                    const int column = (text_column - 1) * cell_columns + c;
                    const bool first = r == 0 && c == 0;
                    view.cells[static_cast<std::size_t>(row * view.columns + column)] =
                        ViewCell{first ? cp437_glyph(printed->character) : U' ', ink, paper};
                }
            }
        }
    }
    return view;
}

}  // namespace vorn::host
