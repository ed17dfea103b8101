#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/frame/placement.h"
#include "host/terminal_input/terminal_answers.h"
#include "host/terminal_pixels/graphics_choice.h"
#include "pictures/picture.h"

namespace vorn::host {

// Where the image of the graphics screen stands in a terminal, and the picture in it.
struct ImageLayout {
    int top = 0;  // the terminal cell of its top-left corner, counted from 0
    int left = 0;
    int rows = 0;  // the cells it covers
    int columns = 0;
    PixelSize cell;
    int width = 0;  // its size in pixels
    int height = 0;
    Rect picture;                   // where the 320 x 200 picture stands in it; the rest is black
    bool ends_on_last_row = false;  // a sixel image whose last row is the terminal's last row

    friend bool operator==(const ImageLayout&, const ImageLayout&) = default;
};

// The largest image, in pixels a side, that is ever sent.
constexpr int largest_image = 4096;

// The image covers the 80 x 25 cells of the centred grid (the 24 rows of a terminal that has no
// more), or the centred cells of it that the terminal's `limit` (and largest_image) allow. A
// sixel image stays off the terminal's last row, where terminals scroll to make room for it,
// unless `sixel_last_row` says that what goes there can be drawn a row higher and moved down into
// it. The picture fills the image, kept between the shape of square pixels (16:10) and that of the
// PC's screen (4:3): at a whole scale where that fills at least three quarters of it each way, else
// stretched, each picture pixel a block of whole device pixels. nullopt where the picture would
// have to shrink: half blocks show it better. The terminal must be at least 80 x 24 cells.
std::optional<ImageLayout> layout_image(GraphicsProtocol protocol, PixelSize cell, int rows,
                                        int columns, std::optional<PixelSize> limit,
                                        bool sixel_last_row);

// The image as PC colours 0..15, row by row from the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> colors;

    std::uint8_t at(int x, int y) const {
        return colors[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    friend bool operator==(const PixelImage&, const PixelImage&) = default;
};

// `picture` drawn into the image of `layout`: each device pixel shows the picture pixel it falls
// in, and the border is black.
PixelImage render_image(const pictures::Picture& picture, const ImageLayout& layout);

}  // namespace vorn::host
