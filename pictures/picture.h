#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorn::pictures {

// A character printed on the text grid of the graphics screen and not drawn over since.
struct PrintedCell {
    std::uint8_t character;
    std::uint8_t color;  // colour number 0..3 of its glyph

    friend bool operator==(const PrintedCell&, const PrintedCell&) = default;
};

// What the graphics screen shows: 320 x 200 colour numbers 0..3, the colours they stand for,
// and the characters on its 40 x 25 text grid. Plain data; callers keep every coordinate on the
// screen. Rows and columns of the text grid count from 1, pixels from 0.
class Picture {
  public:
    static constexpr int width = 320;
    static constexpr int height = 200;
    static constexpr int columns = 40;
    static constexpr int rows = 25;
    static constexpr int cell_size = 8;

    Picture();

    int pixel(int x, int y) const { return pixels_[pixel_index(x, y)]; }
    // Sets one pixel; the text cell under it no longer shows a printed character.
    void set_pixel(int x, int y, int color);
    // Draws the glyph of `character` into a text cell: glyph pixels in `color`, the rest 0.
    void print_cell(int row, int column, std::uint8_t character, int color);
    std::optional<PrintedCell> printed(int row, int column) const {
        return printed_[cell_index(row, column)];
    }
    // Every pixel to colour number 0; no printed characters.
    void clear();
    // Text rows 2..24 move up one row with their pixels, row 24 becomes colour number 0, and
    // row 25 stays.
    void scroll_text_window();

    int background() const { return background_; }
    int palette() const { return palette_; }
    void set_colors(int background, int palette);
    // The PC colour 0..15 that colour number `number` (0..3) shows.
    int shown_color(int number) const;

    // Grows with every change to what the picture shows.
    std::uint64_t revision() const { return revision_; }

    // The same pixels, colours and printed characters.
    friend bool operator==(const Picture& a, const Picture& b) {
        return a.pixels_ == b.pixels_ && a.printed_ == b.printed_ &&
               a.background_ == b.background_ && a.palette_ == b.palette_;
    }

  private:
    static std::size_t pixel_index(int x, int y) { return static_cast<std::size_t>(y * width + x); }
    static std::size_t cell_index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * columns + (column - 1));
    }

    std::vector<std::uint8_t> pixels_;
    std::array<std::optional<PrintedCell>, rows * columns> printed_{};
    int background_ = 0;
    int palette_ = 1;
    std::uint64_t revision_ = 0;
};

}  // namespace vorn::pictures
