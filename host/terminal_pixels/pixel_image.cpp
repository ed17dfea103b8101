/*
 * Works out where the graphics screen's image stands in the terminal and draws the picture into
 * it. layout_image fits the image to whole cells first and then the picture to the image's pixels;
 * render_image relies on that layout, in which the picture is never smaller than its source.
 * Pixels stay palette numbers throughout.
 */
#include "host/terminal_pixels/pixel_image.h"

#include <algorithm>
#include <array>

#include "console/text_screen.h"

namespace vorn::host {

namespace {

using pictures::Picture;

constexpr int grid_rows = console::TextScreen::rows;
constexpr int grid_columns = console::TextScreen::max_width;

// The picture's size inside an image of `width` x `height`, or nullopt where it would shrink.
std::optional<PixelSize> picture_size(int width, int height) {
    // Keep the shape between 16:10 and 4:3.
    int area_width = std::min(width, height * 16 / 10);
    // Both limits come from the full size: 1000 x 400 is narrowed to 640 x 400, and 600 x 800 is
    // lowered to 600 x 450.
    int area_height = std::min(height, width * 3 / 4);
    if (area_width < Picture::width || area_height < Picture::height) return std::nullopt;
    const int scale = std::min(area_width / Picture::width, area_height / Picture::height);
    const int whole_width = scale * Picture::width;
    const int whole_height = scale * Picture::height;
    // An area of 720 x 450 takes scale 2, as 640 x 400 fills enough of it. In 560 x 350 only scale
    // 1 fits, and 320 is less than three quarters of 560, so the picture is stretched.
    if (4 * whole_width >= 3 * area_width && 4 * whole_height >= 3 * area_height)
        return PixelSize{whole_width, whole_height};
    return PixelSize{area_width, area_height};
}

}  // namespace

std::optional<ImageLayout> layout_image(GraphicsProtocol protocol, PixelSize cell, int rows,
                                        int columns, std::optional<PixelSize> limit,
                                        bool sixel_last_row) {
    if (cell.width <= 0 || cell.height <= 0) return std::nullopt;
    PixelSize most{largest_image, largest_image};
    if (limit) most = {std::min(most.width, limit->width), std::min(most.height, limit->height)};
    // A terminal one row short of the grid shows the picture in the rows it has.
    const int shown_rows = std::min(grid_rows, rows);
    ImageLayout layout;
    layout.cell = cell;
    // A limit smaller than a cell gives 0 columns or rows, which picture_size then turns down.
    layout.columns = std::min(grid_columns, most.width / cell.width);
    layout.rows = std::min(shown_rows, most.height / cell.height);
    // Centres the grid in the terminal, then the image in the grid: 31 rows and an image of 20
    // give 3 + 2 = 5.
    layout.top = (rows - shown_rows) / 2 + (shown_rows - layout.rows) / 2;
    if (protocol == GraphicsProtocol::sixel) {
        const int to_last_row = rows - layout.top;
        // With 24 rows the image would reach the bottom and is cut to 23. With 26 it starts at row
        // 0 and covers 25, so it already stays clear.
        if (layout.rows == to_last_row && !sixel_last_row) layout.rows = to_last_row - 1;
        layout.ends_on_last_row = layout.rows == to_last_row;
    }
    layout.left = (columns - grid_columns) / 2 + (grid_columns - layout.columns) / 2;
    layout.width = layout.columns * cell.width;
    layout.height = layout.rows * cell.height;
    const auto size = picture_size(layout.width, layout.height);
    if (!size) return std::nullopt;
    layout.picture = {(layout.width - size->width) / 2, (layout.height - size->height) / 2,
                      size->width, size->height};
    return layout;
}

PixelImage render_image(const Picture& picture, const ImageLayout& layout) {
    PixelImage image{
        layout.width, layout.height,
        std::vector<std::uint8_t>(
            static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height), 0)};
    const Rect& place = layout.picture;
    // The picture column of every device column, computed once.
    std::vector<int> source_x(static_cast<std::size_t>(place.width));
    for (int x = 0; x < place.width; ++x)
        source_x[static_cast<std::size_t>(x)] = x * Picture::width / place.width;
    std::array<std::uint8_t, 4> shown{};
    for (int number = 0; number < 4; ++number)
        shown[static_cast<std::size_t>(number)] =
            static_cast<std::uint8_t>(picture.shown_color(number));

    // No picture row is -1, so the first row is drawn and never copied from above the picture.
    int drawn_y = -1;
    for (int y = 0; y < place.height; ++y) {
        const int source_y = y * Picture::height / place.height;
        const auto row = image.colors.begin() +
                         static_cast<std::ptrdiff_t>(place.y + y) * layout.width + place.x;
        // source_y never goes down as y grows, so equal rows lie next to each other and comparing
        // with the last one drawn is enough.
        if (source_y == drawn_y) {
            // The same picture row as the device row above.
            std::copy_n(row - layout.width, place.width, row);
            continue;
        }
        for (int x = 0; x < place.width; ++x)
            row[x] = shown[static_cast<std::size_t>(
                picture.pixel(source_x[static_cast<std::size_t>(x)], source_y))];
        drawn_y = source_y;
    }
    return image;
}

}  // namespace vorn::host
