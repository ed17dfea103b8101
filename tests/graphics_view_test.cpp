#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <utility>

#include "host/terminal_cells/cell_look.h"
#include "host/terminal_cells/graphics_view.h"
#include "host/terminal_cells/row_window.h"
#include "picture_helpers.h"
#include "title_pictures.h"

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

// A view's scale, rows and columns.
using Shape = std::tuple<int, int, int>;
Shape shape_of(const GraphicsView& view) {
    return {view.scale, view.rows, view.columns};
}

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
    ASSERT_EQ(shape_of(view), Shape(4, 25, 80));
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

// In 24 rows each half shows 4 or 5 of the picture's 200 rows, every one of them in exactly one
// half: a lone pixel on any row is seen, in the half that holds its row.
TEST(GraphicsView, TwentyFourRowsShareThePicturesRowsWithoutLosingOne) {
    for (int y = 0; y < pictures::Picture::height; ++y) {
        Graphics graphics;
        graphics.screen.draw_line({7, static_cast<std::int16_t>(y)},
                                  {7, static_cast<std::int16_t>(y)}, 1);
        const GraphicsView view = compose_graphics(graphics.screen.picture(), 24, 80);
        ASSERT_EQ(view.rows, 24);
        ASSERT_EQ(view.columns, 80);
        // Half h begins at picture row h * 200 / 48, rounded down.
        int half = 0;
        while ((half + 1) * pictures::Picture::height / 48 <= y)
            ++half;
        int lit = 0;
        for (int row = 0; row < view.rows; ++row) {
            for (int column = 0; column < view.columns; ++column) {
                const ViewCell& cell = view.at(row, column);
                const bool upper = cell.foreground != view.paper;
                const bool lower = cell.background != view.paper;
                lit += (upper ? 1 : 0) + (lower ? 1 : 0);
                if (upper) {
                    EXPECT_EQ(2 * row, half) << "y " << y;
                }
                if (lower) {
                    EXPECT_EQ(2 * row + 1, half) << "y " << y;
                }
                if (upper || lower) {
                    EXPECT_EQ(column, 1) << "y " << y;
                }
            }
        }
        EXPECT_EQ(lit, 1) << "y " << y;
    }
    // The title's words stand on the rows of their text rows, as at 25 rows.
    const GraphicsView title =
        compose_graphics(pictures::testing::title_pictures().front(), 24, 80);
    EXPECT_EQ(title.at(7, 24).glyph, U'T');
    EXPECT_EQ(title.at(19, 10).glyph, U'B');
}

TEST(RowWindow, TwentyFourRowsLeaveOutABlankRowAndKeepTheCursorInView) {
    const auto screen = [](std::initializer_list<int> rows, int cursor_row, bool blue = false) {
        console::TextScreen text;
        for (const int row : rows) {
            text.locate(row, 20);
            text.print_text("text");
        }
        if (blue) {
            text.set_color(7, 1);
            text.locate(25, 1);
            text.print_text(" ");
        }
        if (cursor_row > 0) {
            text.locate(cursor_row, 1);
            text.show_cursor(true);
        }
        return text;
    };
    EXPECT_EQ(first_shown_row(screen({}, 0)), 1);
    EXPECT_EQ(first_shown_row(screen({1, 10, 24}, 0)), 1);
    EXPECT_EQ(first_shown_row(screen({25}, 0)), 2);
    EXPECT_EQ(first_shown_row(screen({12, 25}, 25)), 2);
    // A blank on a coloured background is something to see.
    EXPECT_EQ(first_shown_row(screen({}, 0, true)), 2);
    // Both rows hold something: the cursor's row stays, else row 1 is left out.
    EXPECT_EQ(first_shown_row(screen({1, 25}, 1)), 1);
    EXPECT_EQ(first_shown_row(screen({1, 25}, 25)), 2);
    EXPECT_EQ(first_shown_row(screen({1, 25}, 0)), 2);
}

TEST(GraphicsView, OneHundredSixtyByFiftyShowsTwoByTwoSquares) {
    const KnownPicture picture;
    const GraphicsView view = compose_graphics(picture.screen.picture(), 50, 160);
    ASSERT_EQ(shape_of(view), Shape(2, 50, 160));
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
    ASSERT_EQ(shape_of(view), Shape(1, 100, 320));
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

constexpr CellAbilities colour_utf8{};
constexpr CellAbilities linux_console{true, false, true, true, true, true};
constexpr CellAbilities colour_ascii{true, true, true, false, false, false};
constexpr CellAbilities vt100_utf8{false, false, true, true, true, true};
constexpr CellAbilities vt100_ascii{false, false, true, false, false, false};
constexpr CellAbilities no_reverse_ascii{false, false, false, false, false, false};

struct LookCase {
    const char* name;
    ViewCell cell;
    CellAbilities abilities;
    CellLook look;
};

class Looks : public testing::TestWithParam<LookCase> {};

// Paper is blue (1); green (2) and red (4) are lit.
TEST_P(Looks, DrawEachHalfAsTheTerminalCan) {
    EXPECT_EQ(look_of(GetParam().cell, 1, GetParam().abilities), GetParam().look);
}

INSTANTIATE_TEST_SUITE_P(
    CellLook, Looks,
    testing::Values(
        LookCase{"colour_halves",
                 {upper_half_block, 2, 1},
                 colour_utf8,
                 {upper_half_block, 2, 1, false}},
        LookCase{"colour_whole", {U' ', 2, 2}, colour_utf8, {U' ', 2, 2, false}},
        LookCase{"character", {U'H', 6, 1}, vt100_ascii, {U'H', 6, 1, false}},
        // Eight colours: a bright lower half goes in front, where bold can brighten it.
        LookCase{"bright_lower_half",
                 {upper_half_block, 1, 10},
                 linux_console,
                 {lower_half_block, 10, 1, false}},
        LookCase{"bright_both_halves",
                 {upper_half_block, 12, 10},
                 linux_console,
                 {upper_half_block, 12, 10, false}},
        // No half blocks in the locale: the lit half colours the whole cell.
        LookCase{"ascii_lower_lit", {upper_half_block, 1, 4}, colour_ascii, {U' ', 4, 4, false}},
        LookCase{"ascii_upper_lit", {upper_half_block, 2, 1}, colour_ascii, {U' ', 2, 2, false}},
        // No colours: lit where not the paper, with the block and reverse video.
        LookCase{"mono_unlit", {U' ', 1, 1}, vt100_utf8, {U' ', 0, 0, false}},
        LookCase{"mono_lit", {U' ', 2, 2}, vt100_utf8, {U' ', 0, 0, true}},
        LookCase{
            "mono_upper", {upper_half_block, 4, 1}, vt100_utf8, {upper_half_block, 0, 0, false}},
        LookCase{
            "mono_lower", {upper_half_block, 1, 4}, vt100_utf8, {upper_half_block, 0, 0, true}},
        LookCase{"mono_two_lit_colours", {upper_half_block, 2, 4}, vt100_utf8, {U' ', 0, 0, true}},
        LookCase{"mono_ascii_half_lit", {upper_half_block, 1, 4}, vt100_ascii, {U' ', 0, 0, true}},
        LookCase{"mono_without_reverse", {U' ', 2, 2}, no_reverse_ascii, {U'#', 0, 0, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a terminal shows in each half of a drawn cell: the foreground where the glyph covers
// the half, else the background, both swapped by reverse video.
std::pair<bool, bool> ink_halves(const CellLook& look) {
    const bool full = look.glyph == full_block || look.glyph == U'#';
    const bool upper = full || look.glyph == upper_half_block;
    const bool lower = full || look.glyph == lower_half_block;
    return {upper != look.reverse, lower != look.reverse};
}

struct TerminalKind {
    const char* name;
    CellAbilities abilities;
};

class EveryTitlePicture : public testing::TestWithParam<TerminalKind> {};

// Each title picture at 80 x 25, cell by cell: every half shows the colour of the strongest
// pixel of its 4 x 4 square, or, without colours, is lit where that is not the paper; without
// half blocks a cell shows lit where either half is.
TEST_P(EveryTitlePicture, ShowsTheModelCellByCell) {
    const CellAbilities& abilities = GetParam().abilities;
    const bool halves = abilities.upper_half || abilities.lower_half;
    for (std::size_t i = 0; i < pictures::testing::title_pictures().size(); ++i) {
        const pictures::Picture& picture = pictures::testing::title_pictures()[i];
        const GraphicsView view = compose_graphics(picture, 25, 80);
        const auto square = [&picture](int x0, int y0) {
            return static_cast<std::uint8_t>(
                pictures::testing::strongest_in_square(picture, x0, y0));
        };
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column) {
                // At this scale a printed character takes two cells, shown as the character.
                if (picture.printed(row + 1, column / 2 + 1)) continue;
                const ViewCell& cell = view.at(row, column);
                const std::uint8_t top = square(column * 4, row * 8);
                const std::uint8_t bottom = square(column * 4, row * 8 + 4);
                const CellLook look = look_of(cell, view.paper, abilities);
                const auto [upper_ink, lower_ink] = ink_halves(look);
                const auto trace = testing::Message()
                                   << "picture " << i << " cell " << row << ", " << column;
                if (abilities.colors) {
                    const std::uint8_t shown_top = upper_ink ? look.foreground : look.background;
                    const std::uint8_t shown_bottom = lower_ink ? look.foreground : look.background;
                    if (halves) {
                        EXPECT_EQ(shown_top, top) << trace;
                        EXPECT_EQ(shown_bottom, bottom) << trace;
                    } else {
                        EXPECT_EQ(shown_top, shown_bottom) << trace;
                        EXPECT_EQ(shown_top, top != view.paper ? top : bottom) << trace;
                    }
                } else if (halves) {
                    EXPECT_EQ(upper_ink, top != view.paper) << trace;
                    EXPECT_EQ(lower_ink, bottom != view.paper) << trace;
                } else {
                    EXPECT_EQ(upper_ink, lower_ink) << trace;
                    EXPECT_EQ(upper_ink, top != view.paper || bottom != view.paper) << trace;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CellLook, EveryTitlePicture,
                         testing::Values(TerminalKind{"xterm_256", colour_utf8},
                                         TerminalKind{"linux", linux_console},
                                         TerminalKind{"colour_ascii", colour_ascii},
                                         TerminalKind{"vt100", vt100_utf8},
                                         TerminalKind{"vt100_ascii", vt100_ascii}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::host
