#include "host/terminal_pixels/pixel_presenter.h"

#include <algorithm>

#include "host/terminal_pixels/kitty_image.h"
#include "host/terminal_pixels/sixel.h"

namespace vorn::host {

namespace {

constexpr std::string_view save_cursor =
    "\x1b"
    "7";
constexpr std::string_view restore_cursor =
    "\x1b"
    "8";

// Moves the cursor to a cell counted from 0.
std::string cursor_to(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

// The cells, as a rectangle of the image's pixels, that hold every pixel where `a` and `b`
// differ; nullopt when none does.
std::optional<Rect> changed_cells(const PixelImage& a, const PixelImage& b,
                                  const ImageLayout& layout) {
    int top = layout.height, bottom = -1, left = layout.width, right = -1;
    for (int y = 0; y < layout.height; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y) * layout.width;
        const auto first = std::mismatch(
            a.colors.begin() + row, a.colors.begin() + row + layout.width, b.colors.begin() + row);
        if (first.first == a.colors.begin() + row + layout.width) continue;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, static_cast<int>(first.first - (a.colors.begin() + row)));
        for (int x = layout.width - 1; x > right; --x) {
            if (a.at(x, y) != b.at(x, y)) {
                right = x;
                break;
            }
        }
    }
    if (bottom < 0) return std::nullopt;
    const PixelSize cell = layout.cell;
    const int x0 = left / cell.width * cell.width;
    const int y0 = top / cell.height * cell.height;
    const int x1 = std::min(layout.width, (right / cell.width + 1) * cell.width);
    const int y1 = std::min(layout.height, (bottom / cell.height + 1) * cell.height);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The sixel image of `region` at its cells. No image may come onto the terminal's last row: a
// terminal scrolls to keep the cursor below an image there, or (xterm) as soon as the image's
// last band of six pixel rows begins below that row's top, whatever the mode of the cursor. So a
// region that ends on the last row is drawn without its first row, a row higher; a line inserted
// above it moves it down into place, and its first row is drawn last. The region is widened
// first to whole rows of the image, which the inserted line moves, and to at least two of them.
std::string place_sixel(const PixelImage& image, const ImageLayout& layout, Rect region) {
    const PixelSize cell = layout.cell;
    const auto at = [&](const Rect& part) {
        return cursor_to(layout.top + part.y / cell.height, layout.left + part.x / cell.width);
    };
    if (!layout.ends_on_last_row || region.y + region.height < layout.height)
        return at(region) + encode_sixel(image, region);
    region.y = std::min(region.y, layout.height - 2 * cell.height);
    const Rect first{0, region.y, layout.width, cell.height};
    const Rect rest{0, region.y + cell.height, layout.width, layout.height - first.y - cell.height};
    // The inserted line is erased in the default colours, as the cells beside the image are.
    return at(first) + encode_sixel(image, rest) + at(first) + "\x1b[0m\x1b[1L" + at(first) +
           encode_sixel(image, first);
}

}  // namespace

std::string PixelPresenter::show(const pictures::Picture& picture, const ImageLayout& layout) {
    PixelImage image = render_image(picture, layout);
    Rect region{0, 0, layout.width, layout.height};
    std::string out;
    if (shown_ == layout) {
        const auto changed = changed_cells(image_, image, layout);
        if (!changed) return {};
        if (protocol_ == GraphicsProtocol::sixel) region = *changed;
    } else {
        // Shown elsewhere before: nothing of that may stay.
        out = remove();
    }
    out += save_cursor;
    if (protocol_ == GraphicsProtocol::kitty) {
        out += cursor_to(layout.top, layout.left) + encode_kitty(image, kitty_image_id);
    } else {
        out += place_sixel(image, layout, region);
    }
    out += restore_cursor;
    shown_ = layout;
    image_ = std::move(image);
    return out;
}

std::string PixelPresenter::remove() {
    if (!shown_) return {};
    const ImageLayout layout = *shown_;
    shown_.reset();
    if (protocol_ == GraphicsProtocol::kitty) return delete_kitty(kitty_image_id);
    // Erasing the cells takes a sixel image off them.
    std::string out(save_cursor);
    out += "\x1b[0m";
    for (int row = 0; row < layout.rows; ++row)
        out += cursor_to(layout.top + row, layout.left) + "\x1b[" + std::to_string(layout.columns) +
               'X';
    out += restore_cursor;
    return out;
}

}  // namespace vorn::host
