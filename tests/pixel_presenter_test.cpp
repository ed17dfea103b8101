#include <gtest/gtest.h>

#include <string>

#include "host/common/pc_palette.h"
#include "host/terminal_pixels/pixel_presenter.h"
#include "terminal_images.h"
#include "title_pictures.h"

namespace vorn::host {
namespace {

using pictures::Picture;
using pictures::testing::title_pictures;
using test_images::TerminalCanvas;

struct Terminal {
    int rows, columns;
    PixelSize cell;
};

// The terminal shows exactly `picture` where `layout` puts it, and blank cells elsewhere.
void expect_canvas(const TerminalCanvas& canvas, const Terminal& terminal,
                   const ImageLayout& layout, const Picture& picture, int tolerance) {
    const PixelImage image = render_image(picture, layout);
    const int left = layout.left * terminal.cell.width;
    const int top = layout.top * terminal.cell.height;
    for (int y = 0; y < terminal.rows * terminal.cell.height; ++y) {
        for (int x = 0; x < terminal.columns * terminal.cell.width; ++x) {
            const auto shown = canvas.pixel(x, y);
            const bool inside =
                x >= left && x < left + layout.width && y >= top && y < top + layout.height;
            if (!inside) {
                ASSERT_FALSE(shown.has_value()) << "image left at " << x << ", " << y;
                continue;
            }
            ASSERT_TRUE(shown.has_value()) << "nothing at " << x << ", " << y;
            const Rgb want = pc_palette[image.at(x - left, y - top)];
            ASSERT_LE(std::abs(shown->r - want.r) + std::abs(shown->g - want.g) +
                          std::abs(shown->b - want.b),
                      3 * tolerance)
                << "at " << x << ", " << y;
        }
    }
}

struct PresenterCase {
    const char* name;
    GraphicsProtocol protocol;
    Terminal terminal;
    int tolerance;  // sixel colours are percentages
};

class Presenting : public ::testing::TestWithParam<PresenterCase> {};

// Frame after frame, the terminal shows the title as the model holds it; only changes are
// sent, and a second call with nothing changed sends nothing.
TEST_P(Presenting, TheWholeTitle) {
    const auto& [name, protocol, terminal, tolerance] = GetParam();
    const auto layout =
        layout_image(protocol, terminal.cell, terminal.rows, terminal.columns, std::nullopt);
    ASSERT_TRUE(layout);
    TerminalCanvas canvas(terminal.rows, terminal.columns, terminal.cell);
    PixelPresenter presenter(protocol);
    for (std::size_t i = 0; i < title_pictures().size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "picture " << i);
        const std::string sent = presenter.show(title_pictures()[i], *layout);
        if (i > 1 && protocol == GraphicsProtocol::sixel) {
            // Only the cells around the change, less than the whole image.
            EXPECT_LT(sent.size(),
                      PixelPresenter(protocol).show(title_pictures()[i], *layout).size());
        }
        canvas.feed(sent);
        EXPECT_EQ(canvas.cursor_row(), 0);
        EXPECT_EQ(canvas.cursor_column(), 0);
        expect_canvas(canvas, terminal, *layout, title_pictures()[i], tolerance);
        EXPECT_EQ(presenter.show(title_pictures()[i], *layout), "");
    }
    canvas.feed(presenter.remove());
    EXPECT_FALSE(presenter.showing());
    EXPECT_EQ(canvas.kitty_images(), 0U);
    for (int y = 0; y < terminal.rows * terminal.cell.height; ++y)
        for (int x = 0; x < terminal.columns * terminal.cell.width; ++x)
            ASSERT_FALSE(canvas.pixel(x, y).has_value()) << "left at " << x << ", " << y;
    EXPECT_EQ(presenter.remove(), "");
}

INSTANTIATE_TEST_SUITE_P(
    PixelPresenter, Presenting,
    ::testing::Values(
        PresenterCase{"sixel_xterm_font", GraphicsProtocol::sixel, {27, 84, {6, 13}}, 1},
        PresenterCase{"sixel_on_25_rows", GraphicsProtocol::sixel, {25, 80, {8, 16}}, 1},
        PresenterCase{"kitty", GraphicsProtocol::kitty, {26, 82, {8, 16}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A resize moves the image: it is taken off the old place and sent whole at the new one.
TEST(PixelPresenter, AMovedImageLeavesNothingBehind) {
    for (const auto protocol : {GraphicsProtocol::sixel, GraphicsProtocol::kitty}) {
        const Terminal small{27, 80, {8, 16}};
        const Terminal large{40, 120, {8, 16}};
        const auto before = layout_image(protocol, small.cell, small.rows, small.columns, {});
        const auto after = layout_image(protocol, large.cell, large.rows, large.columns, {});
        ASSERT_TRUE(before && after);
        TerminalCanvas canvas(large.rows, large.columns, large.cell);
        PixelPresenter presenter(protocol);
        canvas.feed(presenter.show(title_pictures()[3], *before));
        canvas.feed(presenter.show(title_pictures()[3], *after));
        expect_canvas(canvas, large, *after, title_pictures()[3], 1);
        // Forgotten after the terminal lost it: the next frame is sent whole again.
        presenter.forget();
        EXPECT_FALSE(presenter.showing());
        EXPECT_EQ(presenter.remove(), "");
        EXPECT_NE(presenter.show(title_pictures()[3], *after), "");
    }
}

}  // namespace
}  // namespace vorn::host
