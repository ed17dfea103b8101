#include <gtest/gtest.h>

#include <string>

#include "host/terminal_pixels/pixel_presenter.h"
#include "terminal_images.h"
#include "title_pictures.h"

namespace vorn::host {
namespace {

using pictures::Picture;
using pictures::testing::title_pictures;
using test_images::canvas_difference;
using test_images::TerminalCanvas;

struct Terminal {
    int rows, columns;
    PixelSize cell;
    bool sixel_last_row = false;  // a sixel image may be drawn onto its last row from above
};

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
    const auto layout = layout_image(protocol, terminal.cell, terminal.rows, terminal.columns,
                                     std::nullopt, terminal.sixel_last_row);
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
        EXPECT_EQ(canvas_difference(canvas, *layout, title_pictures()[i], tolerance), "");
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
        PresenterCase{
            "sixel_onto_the_last_row", GraphicsProtocol::sixel, {25, 80, {8, 16}, true}, 1},
        PresenterCase{
            "sixel_onto_the_last_row_wider", GraphicsProtocol::sixel, {25, 90, {6, 13}, true}, 1},
        PresenterCase{"kitty", GraphicsProtocol::kitty, {26, 82, {8, 16}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A resize moves the image: it is taken off the old place and sent whole at the new one.
TEST(PixelPresenter, AMovedImageLeavesNothingBehind) {
    for (const auto protocol : {GraphicsProtocol::sixel, GraphicsProtocol::kitty}) {
        const Terminal small{27, 80, {8, 16}};
        const Terminal large{40, 120, {8, 16}};
        const auto before =
            layout_image(protocol, small.cell, small.rows, small.columns, {}, false);
        const auto after = layout_image(protocol, large.cell, large.rows, large.columns, {}, false);
        ASSERT_TRUE(before && after);
        TerminalCanvas canvas(large.rows, large.columns, large.cell);
        PixelPresenter presenter(protocol);
        canvas.feed(presenter.show(title_pictures()[3], *before));
        canvas.feed(presenter.show(title_pictures()[3], *after));
        EXPECT_EQ(canvas_difference(canvas, *after, title_pictures()[3], 1), "");
        // Forgotten after the terminal lost it: the next frame is sent whole again.
        presenter.forget();
        EXPECT_FALSE(presenter.showing());
        EXPECT_EQ(presenter.remove(), "");
        EXPECT_NE(presenter.show(title_pictures()[3], *after), "");
    }
}

}  // namespace
}  // namespace vorn::host
