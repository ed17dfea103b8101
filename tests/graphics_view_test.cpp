#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "host/terminal/graphics_view.h"
#include "picture_helpers.h"

namespace vorn::host {
namespace {

using pictures::testing::Graphics;

TEST(GraphicsView, TakesTheLargestScaleThatFits) {
    struct Case {
        int rows, columns, scale;
    };
    const Case cases[] = {{25, 80, 4},  {24, 80, 4},   {49, 160, 4},  {50, 159, 4},  {50, 160, 2},
                          {99, 320, 2}, {100, 319, 2}, {100, 320, 1}, {200, 400, 1}, {60, 200, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(graphics_scale(c.rows, c.columns), c.scale) << c.rows << "x" << c.columns;
}

// Blue background, palette 0 (colour numbers 1, 2, 3 show PC colours 2, 4, 6), with: a green
// dot at (0, 0), a red dot at (5, 4), a green and a brown dot in one square at (8, 0) and
// (9, 1), a red line x 12, y 0..7, "Hi" at text row 3, column 5, and the "i" drawn over.
struct KnownPicture : Graphics {
    KnownPicture() {
        screen.set_color(1, 2);
        screen.draw_string("c1 bm0,0 r0 c2 bm5,4 r0 c1 bm8,0 r0 c3 bm9,1 r0 c2 bm12,0 d7");
        text.locate(3, 5);
        text.print_text("Hi");
        screen.draw_string(
            "c1 bm40,16 r7 bm40,17 r7 bm40,18 r7 bm40,19 r7 bm40,20 r7 bm40,21 r7 "
            "bm40,22 r7 bm40,23 r7");
    }
};

constexpr ViewCell blue{U' ', 1, 1};

void expect_view(const GraphicsView& view, const std::map<std::pair<int, int>, ViewCell>& cells) {
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            const auto found = cells.find({row, column});
            const ViewCell want = found == cells.end() ? blue : found->second;
            EXPECT_EQ(view.at(row, column), want) << "cell " << row << ", " << column;
        }
    }
}

TEST(GraphicsView, EightyByTwentyFiveShowsFourByFourSquaresAndTheWords) {
    const KnownPicture picture;
    const GraphicsView view = compose_graphics(picture.screen.picture(), 25, 80);
    ASSERT_EQ(view.scale, 4);
    ASSERT_EQ(view.rows, 25);
    ASSERT_EQ(view.columns, 80);
    expect_view(view, {
                          {{0, 0}, {upper_half_block, 2, 1}},
                          {{0, 1}, {upper_half_block, 1, 4}},
                          {{0, 2}, {upper_half_block, 6, 1}},
                          {{0, 3}, {U' ', 4, 4}},
                          {{2, 8}, {U'H', 6, 1}},
                          {{2, 9}, {U' ', 6, 1}},
                          {{2, 10}, {U' ', 2, 2}},
                          {{2, 11}, {U' ', 2, 2}},
                      });
}

TEST(GraphicsView, OneHundredSixtyByFiftyShowsTwoByTwoSquares) {
    const KnownPicture picture;
    const GraphicsView view = compose_graphics(picture.screen.picture(), 50, 160);
    ASSERT_EQ(view.scale, 2);
    ASSERT_EQ(view.rows, 50);
    ASSERT_EQ(view.columns, 160);
    std::map<std::pair<int, int>, ViewCell> cells = {
        {{0, 0}, {upper_half_block, 2, 1}},
        {{1, 2}, {upper_half_block, 4, 1}},
        {{0, 4}, {upper_half_block, 6, 1}},
        {{0, 6}, {U' ', 4, 4}},
        {{1, 6}, {U' ', 4, 4}},
    };
    // The "H" covers four columns and two rows, the character at its top left.
    for (int r = 4; r <= 5; ++r)
        for (int c = 16; c <= 19; ++c)
            cells[{r, c}] = {U' ', 6, 1};
    cells[{4, 16}] = {U'H', 6, 1};
    for (int r = 4; r <= 5; ++r)
        for (int c = 20; c <= 23; ++c)
            cells[{r, c}] = {U' ', 2, 2};
    expect_view(view, cells);
}

TEST(GraphicsView, OnePixelPerHalfShowsEveryGlyphAsPixels) {
    const KnownPicture picture;
    const GraphicsView view = compose_graphics(picture.screen.picture(), 100, 320);
    ASSERT_EQ(view.scale, 1);
    ASSERT_EQ(view.rows, 100);
    ASSERT_EQ(view.columns, 320);
    EXPECT_EQ(view.at(0, 0), (ViewCell{upper_half_block, 2, 1}));
    EXPECT_EQ(view.at(2, 5), (ViewCell{upper_half_block, 4, 1}));
    EXPECT_EQ(view.at(0, 9), (ViewCell{upper_half_block, 1, 6}));
    for (const ViewCell& cell : view.cells)
        EXPECT_NE(cell.glyph, U'H');
    // The "H" stands in x 32..39, y 16..23; its pixels show in brown.
    int brown_halves = 0;
    for (int row = 8; row < 12; ++row) {
        for (int column = 32; column < 40; ++column) {
            const ViewCell& cell = view.at(row, column);
            brown_halves += (cell.foreground == 6) + (cell.background == 6);
        }
    }
    EXPECT_GT(brown_halves, 10);
}

}  // namespace
}  // namespace vorn::host
