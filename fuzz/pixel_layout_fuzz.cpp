// Cell sizes, terminal sizes and sixel limits as a terminal may answer them, and pictures: the
// image of the graphics screen always lies on the terminal, holds the whole picture, and decodes
// to what was drawn, in sixel and in kitty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "host/terminal_pixels/pixel_presenter.h"
#include "tests/terminal_images.h"

namespace {

using namespace vorn::host;

// Hands out the fuzz bytes from the front as integers. Once they run out it supplies zeros, so
// even an empty input gives a full set of parameters.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    // Takes whole bytes, high byte first, and keeps the low `bits` bits: next(9) on 0x01 0x2C
    // reads two bytes and gives 300, and next(1) still uses up a whole byte.
    int next(int bits) {
        int value = 0;
        for (int i = 0; i < (bits + 7) / 8; ++i) {
            value = value << 8 | (size > 0 ? *data : 0);
            if (size > 0) ++data, --size;
        }
        return value & ((1 << bits) - 1);
    }
};

// Aborts instead of using assert, so the checks also hold in builds that define NDEBUG.
void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const auto protocol = in.next(1) == 0 ? GraphicsProtocol::sixel : GraphicsProtocol::kitty;
    // Braces fix the order of the reads, width before height. Either may be 0, a size that
    // layout_image has to cope with.
    const PixelSize cell{in.next(16), in.next(16)};
    const int rows = 24 + in.next(8);
    const int columns = 80 + in.next(8);
    std::optional<PixelSize> limit;
    // The + 1 keeps a limit within 1..65536, so a limit of zero is never tried.
    if (in.next(1) != 0) limit = PixelSize{in.next(16) + 1, in.next(16) + 1};
    const bool sixel_last_row = in.next(1) != 0;
    const auto layout = layout_image(protocol, cell, rows, columns, limit, sixel_last_row);
    // Refusing to lay out an image is a valid result; the checks below apply to a layout that was
    // given.
    if (!layout) return 0;

    check(layout->width <= largest_image && layout->height <= largest_image);
    if (limit) check(layout->width <= limit->width && layout->height <= limit->height);
    check(layout->top >= 0 && layout->left >= 0 && layout->top + layout->rows <= rows &&
          layout->left + layout->columns <= columns);
    if (protocol == GraphicsProtocol::sixel)
        check(layout->ends_on_last_row == (layout->top + layout->rows == rows) &&
              (sixel_last_row || !layout->ends_on_last_row));
    const Rect& picture = layout->picture;
    check(picture.x >= 0 && picture.y >= 0 && picture.x + picture.width <= layout->width &&
          picture.y + picture.height <= layout->height);
    check(picture.width >= vorn::pictures::Picture::width &&
          picture.height >= vorn::pictures::Picture::height);
    // Drawing large images is checked by the tests; here it would only slow the search.
    const long terminal_pixels = static_cast<long>(rows) * columns * cell.width * cell.height;
    // The second bound limits the canvas, which covers the whole terminal: 24 rows of 80 columns
    // with 16×16 cells make 491520 pixels and pass.
    if (layout->width * layout->height > 1 << 17 || terminal_pixels > 1L << 20) return 0;

    vorn::pictures::Picture shown;
    shown.set_colors(in.next(4), in.next(1));
    // A pixel takes four bytes, two of them for x. With just three left, the colour reads as 0.
    while (in.size >= 3) {
        const int x = in.next(9) % vorn::pictures::Picture::width;
        const int y = in.next(8) % vorn::pictures::Picture::height;
        shown.set_pixel(x, y, in.next(2));
    }
    PixelPresenter presenter(protocol);
    const std::string sent = presenter.show(shown, *layout);
    try {
        test_images::TerminalCanvas canvas(rows, columns, layout->cell);
        canvas.feed(sent);
        const PixelImage image = render_image(shown, *layout);
        for (int y = 0; y < layout->height; ++y) {
            for (int x = 0; x < layout->width; ++x) {
                const auto pixel =
                    canvas.pixel(layout->left * cell.width + x, layout->top * cell.height + y);
                // Sixel gives colours in percent, so a level of 170 goes out as 67 and comes back
                // as 171; hence the tolerance of 1.
                const Rgb want = pc_palette[image.at(x, y)];
                check(pixel && std::abs(pixel->r - want.r) <= 1 &&
                      std::abs(pixel->g - want.g) <= 1 && std::abs(pixel->b - want.b) <= 1);
            }
        }
        canvas.feed(presenter.remove());
    } catch (const std::runtime_error&) {
        // Output the canvas rejects with a runtime_error, from show() or from remove(), fails like
        // a wrong pixel.
        std::abort();
    }
    return 0;
}
