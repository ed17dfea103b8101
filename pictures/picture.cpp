/*
 * Keeps two views of one screen in step: the colour number of each pixel, and the character last
 * printed in each text cell. Printing fills both, while drawing a single pixel drops the character
 * of the cell under it. Each change also raises revision_, so comparing it with an earlier value
 * shows whether a change was made.
 */
#include "pictures/picture.h"

#include <algorithm>

#include "pictures/font.h"

namespace vorn::pictures {

Picture::Picture() : pixels_(static_cast<std::size_t>(width * height), 0) {}

void Picture::set_pixel(int x, int y, int color) {
    pixels_[pixel_index(x, y)] = static_cast<std::uint8_t>(color);
    // Pixel (17, 9) lies in text row 9 / 8 + 1 = 2 and column 17 / 8 + 1 = 3.
    printed_[cell_index(y / cell_size + 1, x / cell_size + 1)].reset();
    ++revision_;
}

void Picture::print_cell(int row, int column, std::uint8_t character, int color) {
    const auto glyph = glyph_rows(character);
    const int left = (column - 1) * cell_size;
    const int top = (row - 1) * cell_size;
    for (int y = 0; y < cell_size; ++y) {
        for (int x = 0; x < cell_size; ++x) {
            const bool lit = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
            pixels_[pixel_index(left + x, top + y)] = static_cast<std::uint8_t>(lit ? color : 0);
        }
    }
    printed_[cell_index(row, column)] = PrintedCell{character, static_cast<std::uint8_t>(color)};
    ++revision_;
}

void Picture::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    printed_.fill(std::nullopt);
    ++revision_;
}

void Picture::scroll_text_window() {
    constexpr int window_rows = rows - 1;
    const auto row_start = [this](int text_row) {
        return pixels_.begin() + (text_row - 1) * cell_size * width;
    };
    // Source and target overlap; a forward copy works because the target starts first.
    std::copy(row_start(2), row_start(window_rows + 1), row_start(1));
    std::fill(row_start(window_rows), row_start(window_rows + 1), 0);
    const auto cell_row = [this](int text_row) {
        return printed_.begin() + (text_row - 1) * columns;
    };
    std::copy(cell_row(2), cell_row(window_rows + 1), cell_row(1));
    std::fill(cell_row(window_rows), cell_row(window_rows + 1), std::nullopt);
    ++revision_;
}

void Picture::set_colors(int background, int palette) {
    background_ = background;
    palette_ = palette;
    ++revision_;
}

// Number 3 in palette 1 gives 2 * 3 + 1 = 7.
int Picture::shown_color(int number) const {
    if (number == 0) return background_;
    // Palette 0 shows green, red, brown; palette 1 cyan, magenta, light grey.
    return 2 * number + palette_;
}

}  // namespace vorn::pictures
