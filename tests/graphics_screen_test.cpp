/*
 * Checks how GraphicsScreen turns mode switches, printed text, lines, circles and drawing strings
 * into pixels, and that the font's glyphs differ. Most tests take a Graphics, which joins a text
 * screen and a graphics screen already in mode 1, act through either one, then compare the
 * picture's lit pixels with a set built by the helpers. Text and drawing share one picture, so
 * printing can erase lines, and drawing can end a printed cell. The pen, colours, scale and angle
 * carry over from one call to the next, so the tests also check where they stand afterwards.
 * Asking for lit pixels both in one colour and in any colour proves that no stray pixel of another
 * colour was set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "picture_helpers.h"
#include "pictures/font.h"

namespace vorn::pictures {
namespace {

using testing::Graphics;
using testing::lit;
using testing::mirrored;
using testing::path;
using testing::Pixel;
using testing::PixelSet;
using testing::segment;

// --- modes and colours ---------------------------------------------------------------------

TEST(GraphicsModes, SwitchingOnGivesBlankPixelsAndFreshFortyColumnText) {
    // The text screen is given a colour, a moved cursor and some text first, so that the checks
    // below fail if the switch to mode 1 leaves any of them in place.
    console::TextScreen text;
    text.set_color(14, 1);
    text.print_text("left over");
    GraphicsScreen screen(text);
    screen.set_screen_mode(1);
    EXPECT_EQ(screen.mode(), 1);
    EXPECT_EQ(text.width(), 40);
    EXPECT_EQ(text.attribute(), console::default_attribute);
    EXPECT_EQ(text.cursor_row(), 1);
    EXPECT_EQ(text.cursor_column(), 1);
    EXPECT_EQ(text.row_text(1), std::string(40, ' '));
    EXPECT_TRUE(lit(screen.picture()).empty());
    // The pen starts at the centre of the 320 by 200 picture, and drawing and text both start in
    // colour 3.
    EXPECT_EQ(screen.pen(), (Point{160, 100}));
    EXPECT_EQ(screen.draw_color(), 3);
    EXPECT_EQ(screen.text_color(), 3);
}

// Asking for mode 1 while it is already on does not blank the picture: the line from x 10 to 15
// stays in colour 1. The string left the pen at (15, 10) and the draw colour at 1, so (160, 100)
// and 3 can come only from the reset.
TEST(GraphicsModes, SwitchingOnAgainKeepsPixelsButResetsPenAndColours) {
    Graphics g;
    g.screen.set_color(1, 0, 2);
    g.screen.draw_string("c1 bm10,10 r5");
    g.screen.set_screen_mode(1);
    EXPECT_EQ(lit(g.screen.picture(), 1), segment({10, 10}, {15, 10}));
    EXPECT_EQ(g.screen.pen(), (Point{160, 100}));
    EXPECT_EQ(g.screen.draw_color(), 3);
    EXPECT_EQ(g.screen.text_color(), 3);
}

// Both the printed words and the line have left pixels by the time mode 0 is set, and both must
// go. The text stays 40 columns wide until the caller asks for 80, so a program that wants the
// wide screen back has to make both calls.
TEST(GraphicsModes, SwitchingOffGivesClearedFortyColumnTextThenWidthEighty) {
    Graphics g;
    g.text.print_text("on the grid");
    g.screen.draw_string("bm0,0 r100");
    g.screen.set_screen_mode(0);
    EXPECT_EQ(g.screen.mode(), 0);
    EXPECT_EQ(g.text.width(), 40);
    EXPECT_EQ(g.text.row_text(1), std::string(40, ' '));
    EXPECT_EQ(g.text.attribute(), console::default_attribute);
    EXPECT_TRUE(lit(g.screen.picture()).empty());
    g.text.set_width(80);
    EXPECT_EQ(g.text.width(), 80);
    // Text written now is text only.
    g.text.print_text("x");
    // The text screen outlives the mode, so this guards against printing that still reaches the
    // picture after graphics are off.
    EXPECT_TRUE(lit(g.screen.picture()).empty());
}

// Unlike the pen and the colours, scale and angle are not reset by set_screen_mode. A string run
// after a switch still draws at s8, twice the normal size, and turned by the 90 degrees of a1.
TEST(GraphicsModes, ScaleAndAngleOutlastAModeSwitch) {
    Graphics g;
    g.screen.draw_string("s8 a1");
    g.screen.set_screen_mode(0);
    g.screen.set_screen_mode(1);
    EXPECT_EQ(g.screen.draw_scale(), 8);
    EXPECT_EQ(g.screen.draw_angle(), 90);
}

TEST(GraphicsModes, SetColorTakesLowBitsInModeOneAndIsTheTextColourInModeZero) {
    Graphics g;
    // Out-of-range numbers are cut down, not refused. The background keeps four bits, so 17
    // becomes 1, and the palette keeps one, so 2 becomes 0. Colour 0 shows as the background.
    g.screen.set_color(17, 2);
    EXPECT_EQ(g.screen.picture().background(), 1);
    EXPECT_EQ(g.screen.picture().palette(), 0);
    EXPECT_EQ(g.screen.picture().shown_color(0), 1);
    EXPECT_EQ(g.screen.picture().shown_color(3), 6);
    // The low four bits of -1 are all set, which gives background 15. The odd 3 picks palette 1,
    // where colour 1 shows as 3 instead of palette 0's 2.
    g.screen.set_color(-1, 3);
    EXPECT_EQ(g.screen.picture().background(), 15);
    EXPECT_EQ(g.screen.picture().shown_color(1), 3);

    console::TextScreen text;
    GraphicsScreen screen(text);
    // This screen was never switched on, so the same call sets the text attribute: foreground 14
    // in the low four bits and background 1 above them, 1 * 16 + 14 = 0x1E.
    screen.set_color(14, 1);
    EXPECT_EQ(text.attribute(), 0x1E);
}

// The drawing calls need mode 1, so in mode 0 they throw instead of doing nothing. Once the mode
// is on, draw_line still refuses colour 4, since a pixel holds 0 to 3; circle differs and cuts its
// colour down.
TEST(GraphicsModes, RefusedCalls) {
    console::TextScreen text;
    GraphicsScreen screen(text);
    EXPECT_THROW(screen.set_screen_mode(2), FatalError);
    EXPECT_THROW(screen.draw_string("r1"), FatalError);
    EXPECT_THROW(screen.circle(10, 10, 2), FatalError);
    EXPECT_THROW(screen.draw_line({0, 0}, {1, 1}, 3), FatalError);
    EXPECT_THROW(screen.set_color(1, 2, 3), FatalError);
    EXPECT_THROW(screen.capture_sprite(0, 0, 1, 1), FatalError);
    screen.set_screen_mode(1);
    EXPECT_THROW(screen.draw_line({0, 0}, {1, 1}, 4), FatalError);
}

// --- text on the graphics screen -----------------------------------------------------------

// The pixels that glyph `code` lights in the text cell (row, column).
PixelSet glyph_pixels(std::uint8_t code, int row, int column) {
    // Rows and columns count from 1 and a cell is 8 by 8 pixels, so cell (8, 13) starts at x 96, y
    // 56. The highest bit of a glyph row is its leftmost pixel.
    PixelSet pixels;
    const auto rows = glyph_rows(code);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((rows[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0)
                pixels.insert({(column - 1) * 8 + x, (row - 1) * 8 + y});
    return pixels;
}

TEST(GraphicsText, CharactersBecomeGlyphPixelsInTheTextColour) {
    Graphics g;
    g.text.locate(8, 13);
    g.text.print_text("Ta");
    PixelSet expected = glyph_pixels('T', 8, 13);
    // Merging moves pixels into the expected set; the two glyphs stand in neighbouring cells, so
    // none of them can clash.
    expected.merge(glyph_pixels('a', 8, 14));
    EXPECT_EQ(lit(g.screen.picture(), 3), expected);
    EXPECT_EQ(lit(g.screen.picture()), expected);
    // The picture remembers the character and its colour beside the pixels, so that a view can
    // show the letter itself. Printing leaves the pen alone.
    EXPECT_EQ(g.screen.picture().printed(8, 13), (PrintedCell{'T', 3}));
    EXPECT_EQ(g.screen.pen(), (Point{160, 100}));
}

TEST(GraphicsText, ACharacterErasesALineInsideItsCell) {
    Graphics g;
    // The line covers x 0 to 23 on row 4 and so crosses three cells. Printing in column 2 replaces
    // the whole cell, x 8 to 15, which leaves the line in two pieces with the glyph between them.
    g.screen.draw_string("bm0,4 r23");
    g.text.locate(1, 2);
    g.text.print_text("-");
    PixelSet expected = segment({0, 4}, {7, 4});
    expected.merge(segment({16, 4}, {23, 4}));
    expected.merge(glyph_pixels('-', 1, 2));
    EXPECT_EQ(lit(g.screen.picture()), expected);
    // A blank clears its whole cell.
    g.text.locate(1, 1);
    g.text.print_text(" ");
    expected = segment({16, 4}, {23, 4});
    expected.merge(glyph_pixels('-', 1, 2));
    EXPECT_EQ(lit(g.screen.picture()), expected);
}

TEST(GraphicsText, DrawingOverACharacterEndsItsPrintedCell) {
    Graphics g;
    g.text.print_text("AB");
    // A line of length 0 still sets one pixel. At (12, 3) it falls in the second cell, x 8 to 15,
    // so the B is no longer a plain printed character while the A beside it still is.
    g.screen.draw_string("bm12,3 r0");
    EXPECT_EQ(g.screen.picture().printed(1, 1), (PrintedCell{'A', 3}));
    EXPECT_EQ(g.screen.picture().printed(1, 2), std::nullopt);
}

TEST(GraphicsText, EndingALineOnRowTwentyFourScrollsThePixels) {
    Graphics g;
    // Row 25 stands outside the scrolled part: the Z must stay where it is while rows 1 to 24 move
    // up by one text row, or 8 pixels. The W goes from row 24 to 23 and the line from y 8 to y 0.
    g.text.locate(25, 1);
    g.text.print_text("Z");
    g.text.locate(24, 1);
    g.text.print_text("W");
    g.screen.draw_string("bm100,8 r5");  // text row 2
    g.text.end_line();
    PixelSet expected = glyph_pixels('W', 23, 1);
    expected.merge(glyph_pixels('Z', 25, 1));
    expected.merge(segment({100, 0}, {105, 0}));
    EXPECT_EQ(lit(g.screen.picture()), expected);
    // The record of printed characters has to scroll together with the pixels, or a view would
    // show the letter in its old place.
    EXPECT_EQ(g.screen.picture().printed(23, 1), (PrintedCell{'W', 3}));
    EXPECT_EQ(g.screen.picture().printed(24, 1), std::nullopt);
}

TEST(GraphicsText, ClearBlanksPixelsAndPutsPenAndCursorHome) {
    Graphics g;
    // The colours are set before clearing to show that clear() keeps background and palette,
    // though it drops pixels, printed cells, pen and cursor position.
    g.screen.set_color(1, 2);
    g.text.locate(5, 5);
    g.text.print_text("x");
    g.screen.draw_string("bm3,3 r40");
    g.screen.clear();
    EXPECT_TRUE(lit(g.screen.picture()).empty());
    EXPECT_EQ(g.screen.picture().printed(5, 5), std::nullopt);
    EXPECT_EQ(g.screen.pen(), (Point{160, 100}));
    EXPECT_EQ(g.text.cursor_row(), 1);
    EXPECT_EQ(g.text.cursor_column(), 1);
    EXPECT_EQ(g.screen.picture().background(), 1);
    EXPECT_EQ(g.screen.picture().palette(), 0);
    // Drawing without a move first proves that the pen really is used from the centre and not just
    // reported there.
    g.screen.draw_string("r10");
    EXPECT_EQ(lit(g.screen.picture()), segment({160, 100}, {170, 100}));
}

// --- lines -----------------------------------------------------------------------------------

struct LineCase {
    // The expected pixels go into a set, so their order in a case does not matter.
    const char* name;
    Point from, to;
    std::vector<Pixel> pixels;
};

class Lines : public ::testing::TestWithParam<LineCase> {};

// Colour 2 is used because it is not the starting draw colour, so a line that ignored its colour
// argument would fail.
TEST_P(Lines, SetExactlyThesePixels) {
    Graphics g;
    g.screen.draw_line(GetParam().from, GetParam().to, 2);
    const PixelSet expected(GetParam().pixels.begin(), GetParam().pixels.end());
    EXPECT_EQ(lit(g.screen.picture(), 2), expected);
    EXPECT_EQ(lit(g.screen.picture()), expected);
}

// A point halfway between two pixels goes to the one farther from the line's left end, or from its
// upper end when it is steep, whichever end it is drawn from. In "shallow", x 1 lies at y 0.5 and
// takes 1; in "rising", x 1 lies at y 3.5 and takes 3. The reversed cases therefore expect the
// same pixels.
INSTANTIATE_TEST_SUITE_P(
    GraphicsScreen, Lines,
    ::testing::Values(
        LineCase{"point", {5, 5}, {5, 5}, {{5, 5}}},
        LineCase{"shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{"shallow_reversed", {4, 2}, {0, 0}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{"steep", {0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        LineCase{"rising", {0, 4}, {4, 2}, {{0, 4}, {1, 3}, {2, 3}, {3, 2}, {4, 2}}},
        LineCase{"rising_reversed", {4, 2}, {0, 4}, {{0, 4}, {1, 3}, {2, 3}, {3, 2}, {4, 2}}},
        LineCase{"slope_one_third",
                 {0, 0},
                 {6, 2},
                 {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        LineCase{"vertical_up", {7, 9}, {7, 6}, {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        // Clipped at each edge: only the part on the screen is drawn.
        LineCase{"left_edge", {-3, 50}, {2, 50}, {{0, 50}, {1, 50}, {2, 50}}},
        LineCase{"right_edge", {317, 10}, {330, 10}, {{317, 10}, {318, 10}, {319, 10}}},
        LineCase{"top_edge", {50, -8}, {50, 1}, {{50, 0}, {50, 1}}},
        LineCase{"bottom_edge", {9, 197}, {9, 250}, {{9, 197}, {9, 198}, {9, 199}}},
        LineCase{"corner", {-2, -2}, {1, 1}, {{0, 0}, {1, 1}}},
        LineCase{"across_both_sides",
                 {-1000, 0},
                 {1000, 0},
                 [] {
                     // Both ends lie far outside, so clipping must leave the full row, x 0 to 319.
                     std::vector<Pixel> row;
                     for (int x = 0; x < 320; ++x)
                         row.push_back({x, 0});
                     return row;
                 }()},
        // The cut at x 0 lies at y 2.5 and rounds to the nearest pixel.
        LineCase{"cut_point_rounds", {-5, 0}, {3, 4}, {{0, 3}, {1, 3}, {2, 4}, {3, 4}}},
        LineCase{"wholly_outside", {-5, -5}, {330, -1}, {}},
        LineCase{"outside_past_corner", {-10, 5}, {5, -10}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- circles ---------------------------------------------------------------------------------

TEST(Circle, OutlinesFromTheQuarterTable) {
    Graphics g;
    g.screen.circle(150, 120, 2, 2);
    EXPECT_EQ(lit(g.screen.picture()), mirrored({150, 120}, testing::radius_2_quarter));
    // The count guards the table itself: mirroring must give 12 different pixels, with those on
    // the axes counted once.
    EXPECT_EQ(lit(g.screen.picture(), 2).size(), 12U);
    EXPECT_EQ(g.screen.pen(), (Point{150, 120}));

    g.screen.clear();
    g.screen.circle(200, 15, 10);
    const PixelSet sun = mirrored({200, 15}, testing::radius_10_quarter);
    EXPECT_EQ(lit(g.screen.picture(), 3), sun);
    // The set sorts by x first, so its first and last members give the width: 200 - 10 and 200 +
    // 10.
    EXPECT_EQ(sun.begin()->first, 190);
    EXPECT_EQ(sun.rbegin()->first, 210);
    EXPECT_EQ(g.screen.pen(), (Point{200, 15}));
}

TEST(Circle, PixelsOffTheScreenAreSkipped) {
    Graphics g;
    // This circle reaches past the left and top edges but not the others, so dropping negative
    // coordinates is enough to build the expected set.
    g.screen.circle(2, 3, 10, 1);
    PixelSet expected;
    for (auto [x, y] : mirrored({2, 3}, testing::radius_10_quarter))
        if (x >= 0 && y >= 0) expected.insert({x, y});
    EXPECT_EQ(lit(g.screen.picture(), 1), expected);
    EXPECT_EQ(g.screen.pen(), (Point{2, 3}));
}

// The colour keeps its low two bits: 6 & 3 = 2.
TEST(Circle, ColourIsTakenAndThree) {
    Graphics g;
    g.screen.circle(50, 50, 2, 6);
    EXPECT_EQ(lit(g.screen.picture(), 2).size(), 12U);
}

TEST(Circle, NegativeOrOversizedRadiusDrawsNothingButMovesThePen) {
    Graphics g;
    for (int radius : {-1, 5000}) {
        // The centre differs between the two rounds, so a pen left over from the first cannot pass
        // the second: -1 % 7 is -1 and gives y 29, 5000 % 7 is 2 and gives y 32.
        g.screen.circle(40, 30 + radius % 7, radius);
        EXPECT_TRUE(lit(g.screen.picture()).empty()) << radius;
        EXPECT_EQ(g.screen.pen(), (Point{40, static_cast<std::int16_t>(30 + radius % 7)}));
    }
}

// --- drawing strings -------------------------------------------------------------------------

TEST(DrawingString, TitleStringsFollowTheirPenPaths) {
    struct Case {
        std::string_view commands;
        const std::vector<Pixel>& path;
    };
    const Case cases[] = {
        {"bm145,100 r30 e4 h4 l4 h2 g2 l14 h6 l2 d14", testing::flyer_outline_path},
        {"bm165,96 l5", testing::flyer_stripe_path},
        {"bm165,115 e5 r3 f5 g9 d2 r5 u2 h9", testing::falling_outline_path},
        {"bm0,170 r35 e10 f10 e5 r40 e10 r10 d2 f5 r30 f10 r15 e10 r30 u5 e10 f20 r50 e10 d40 "
         "l310 u27",
         testing::landscape_path},
    };
    for (const Case& c : cases) {
        Graphics g;
        g.screen.draw_string(c.commands);
        // The helper joins the listed corner points by lines, so a wrong length or direction
        // anywhere in the string shows as missing or extra pixels.
        EXPECT_EQ(lit(g.screen.picture(), 3), path(c.path)) << c.commands;
        EXPECT_EQ(lit(g.screen.picture()), path(c.path)) << c.commands;
        // The last corner is also where the pen must stop. Points hold 16-bit numbers, hence the
        // casts.
        const Pixel end = c.path.back();
        EXPECT_EQ(g.screen.pen(), (Point{static_cast<std::int16_t>(end.first),
                                         static_cast<std::int16_t>(end.second)}));
    }
}

struct StringCase {
    const char* name;
    const char* commands;
    // Both ends of a segment are lit, and these are the parts on the screen; the pen below may lie
    // beyond them.
    std::vector<std::pair<Pixel, Pixel>> segments;
    Point pen;
    // Strings start in colour 3; cases whose string holds a c command name their own.
    int color = 3;
};

class Commands : public ::testing::TestWithParam<StringCase> {};

TEST_P(Commands, DrawAndMoveThePen) {
    const StringCase& c = GetParam();
    Graphics g;
    g.screen.draw_string(c.commands);
    PixelSet expected;
    for (const auto& [from, to] : c.segments)
        expected.merge(segment(from, to));
    EXPECT_EQ(lit(g.screen.picture(), c.color), expected);
    EXPECT_EQ(lit(g.screen.picture()), expected);
    EXPECT_EQ(g.screen.pen(), c.pen);
}

// Distances count in quarters of the scale, so s8 r5 moves 5 * 8 / 4 = 10, and s2 r5 moves 2.5,
// cut to 2. Scale and angle change relative moves but spare absolute targets. Angles turn
// anticlockwise: after a1, r10 goes up. The marks b and n last until the next move, across commas,
// but another letter such as c ends them. In the scaled case past 16 bits the pen wraps from y
// -2088697 to 8455.
INSTANTIATE_TEST_SUITE_P(
    GraphicsScreen, Commands,
    ::testing::Values(
        StringCase{"right", "bm145,100 r30", {{{145, 100}, {175, 100}}}, {175, 100}},
        StringCase{"left", "bm165,96 l5", {{{165, 96}, {160, 96}}}, {160, 96}},
        StringCase{"capitals", "BM165,96 L5", {{{165, 96}, {160, 96}}}, {160, 96}},
        StringCase{"from_centre", "r10", {{{160, 100}, {170, 100}}}, {170, 100}},
        StringCase{"no_count_is_one", "bm10,10 u", {{{10, 10}, {10, 9}}}, {10, 9}},
        StringCase{"blank_before_count", "bm10,10 u 5", {{{10, 10}, {10, 5}}}, {10, 5}},
        StringCase{"minus_reverses", "bm10,10 u-5", {{{10, 10}, {10, 15}}}, {10, 15}},
        StringCase{"plus_count", "bm10,10 d+3", {{{10, 10}, {10, 13}}}, {10, 13}},
        StringCase{
            "diagonals",
            "bm10,10 e3 f3 g3 h3",
            {{{10, 10}, {13, 7}}, {{13, 7}, {16, 10}}, {{16, 10}, {13, 13}}, {{13, 13}, {10, 10}}},
            {10, 10}},
        StringCase{"no_move", "bm10,10 n r10", {{{10, 10}, {20, 10}}}, {10, 10}},
        StringCase{"no_draw_across_comma", "bm10,10 b, r10 d5", {{{20, 10}, {20, 15}}}, {20, 15}},
        StringCase{"both_marks", "bm10,10 nbr5 r5", {{{10, 10}, {15, 10}}}, {15, 10}},
        StringCase{
            "other_letter_ends_mark", "bm10,10 b c2 r5", {{{10, 10}, {15, 10}}}, {15, 10}, 2},
        StringCase{"separators_and_blanks",
                   "bm10,10;r5,\td5\n",
                   {{{10, 10}, {15, 10}}, {{15, 10}, {15, 15}}},
                   {15, 15}},
        StringCase{"relative_move", "bm10,10 m+5,-5", {{{10, 10}, {15, 5}}}, {15, 5}},
        StringCase{"relative_move_minus", "bm10,10 m-5,5", {{{10, 10}, {5, 15}}}, {5, 15}},
        StringCase{
            "absolute_blanks_round_comma", "bm10,10 m 30 , 30", {{{10, 10}, {30, 30}}}, {30, 30}},
        StringCase{"target_off_screen", "bm300,50 r40 d10", {{{300, 50}, {319, 50}}}, {340, 60}},
        // The line runs toward the target itself; only the pen wraps to 16 bits.
        StringCase{"target_past_16_bits", "bm319,0 r32767", {{{319, 0}, {319, 0}}}, {-32450, 0}},
        StringCase{"scaled_target_past_16_bits",
                   "bm5,199 s255 u32767",
                   {{{5, 199}, {5, 0}}},
                   {5, static_cast<std::int16_t>(199 - 32767 * 255 / 4)}},
        StringCase{
            "minus_makes_move_relative", "bm-5,20 r10", {{{155, 120}, {165, 120}}}, {165, 120}},
        StringCase{"from_off_screen", "bm0,20 bm-5,0 r10", {{{0, 20}, {5, 20}}}, {5, 20}},
        StringCase{"scale_doubles", "bm10,10 s8 r5", {{{10, 10}, {20, 10}}}, {20, 10}},
        StringCase{"scale_drops_fraction", "bm10,10 s2 r5", {{{10, 10}, {12, 10}}}, {12, 10}},
        StringCase{"scale_drops_toward_zero", "bm10,10 s2 l5", {{{10, 10}, {8, 10}}}, {8, 10}},
        StringCase{"scale_spares_absolute", "s8 bm10,10 m20,10", {{{10, 10}, {20, 10}}}, {20, 10}},
        StringCase{"quarter_turn", "bm50,50 a1 r10", {{{50, 50}, {50, 40}}}, {50, 40}},
        StringCase{"half_turn", "bm50,50 a2 r10", {{{50, 50}, {40, 50}}}, {40, 50}},
        StringCase{"turn_minus_ninety", "bm50,50 ta-90 r10", {{{50, 50}, {50, 60}}}, {50, 60}},
        StringCase{"turn_forty_five", "bm50,50 ta45 r10", {{{50, 50}, {57, 43}}}, {57, 43}},
        StringCase{"full_turn_is_none", "bm50,50 ta360 r10", {{{50, 50}, {60, 50}}}, {60, 50}},
        StringCase{"turn_spares_absolute", "a1 bm50,50 m60,50", {{{50, 50}, {60, 50}}}, {60, 50}},
        StringCase{"colour", "bm10,10 c1 r5", {{{10, 10}, {15, 10}}}, {15, 10}, 1},
        StringCase{"colour_and_three", "bm10,10 c6 r5", {{{10, 10}, {15, 10}}}, {15, 10}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits sit just past values accepted above: s255, ta360 and r32767 pass, while s256, ta361
// and u32768 fail. The rest lack a number, comma, semicolon or known name. A string is run as it
// is read, so the r2 before the bad command stays drawn and the bad command adds nothing.
TEST(DrawingString, RefusedStringsKeepTheLinesDrawnBefore) {
    const char* refused[] = {
        "q",    "bm10", "bm10 20", "bm10,", "bm40000,1", "bm1,32768", "bm+,1",     "s0",
        "s256", "s",    "a4",      "a-1",   "ta361",     "ta-361",    "t5",        "t",
        "c",    "u-",   "u32768",  "p3",    "p,3",       "xname",     "xmissing;", "-",
    };
    for (const char* commands : refused) {
        Graphics g;
        EXPECT_THROW(g.screen.draw_string(std::string("bm0,0 r2 ") + commands), FatalError)
            << commands;
        EXPECT_EQ(lit(g.screen.picture()), segment({0, 0}, {2, 0})) << commands;
    }
}

TEST(DrawingString, RefusalNamesErrorFiveAndTheCaller) {
    Graphics g;
    try {
        g.screen.draw_string("bm1,1 z");
        // Reached only if the string was accepted, which must count as a failure.
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_NE(error.report().find("error 5"), std::string::npos);
        EXPECT_NE(error.report().find("bm1,1 z"), std::string::npos);
        // The report names the file that made the call, so this text has to change if the file is
        // renamed.
        EXPECT_NE(error.report().find("graphics_screen_test.cpp"), std::string::npos);
    }
}

TEST(DrawingString, FillPaintsUpToTheBorderColour) {
    // The box outline runs from 10 to 20 both ways, which leaves 9 by 9 = 81 pixels inside it.
    const PixelSet box = path({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
    PixelSet inside;
    for (int y = 11; y < 20; ++y)
        for (int x = 11; x < 20; ++x)
            inside.insert({x, y});

    Graphics g;
    // In p1,3 the first number is the paint and the second the border at which it stops. Filling
    // starts at the pen and does not move it.
    g.screen.draw_string("bm10,10 r10 d10 l10 u10 bm15,15 p1,3");
    EXPECT_EQ(lit(g.screen.picture(), 1), inside);
    EXPECT_EQ(lit(g.screen.picture(), 3), box);
    EXPECT_EQ(g.screen.pen(), (Point{15, 15}));

    // Only the border colour stops it: here the box itself is painted over.
    g.screen.draw_string("bm5,5 p2,1");
    // With border colour 1 the fill crosses the outline in colour 3 and stops at the painted
    // inside, so it covers 64000 - 81 = 63919 pixels.
    EXPECT_EQ(lit(g.screen.picture(), 2).size(), 320U * 200U - inside.size());

    // Starting on the border paints nothing.
    Graphics h;
    // The pen stands at (12, 10), on the line just drawn in the border colour.
    h.screen.draw_string("bm10,10 r10 bm12,10 p1,3");
    EXPECT_EQ(lit(h.screen.picture()), segment({10, 10}, {20, 10}));
}

TEST(DrawingString, NamedStringsRunInPlace) {
    Graphics g;
    // A named string may call others, and the pen carries on through them: two corners lead from
    // (10, 10) to (20, 20), and l5 then runs after the return.
    const DrawingStrings named = {{"corner", "r5 d5"}, {"twice", "xcorner; xcorner;"}};
    g.screen.draw_string("bm10,10 x twice; l5", named);
    PixelSet expected = path({{10, 10}, {15, 10}, {15, 15}, {20, 15}, {20, 20}, {15, 20}});
    EXPECT_EQ(lit(g.screen.picture()), expected);

    // A string that calls itself is stopped by the nesting limit instead of running on without
    // end. Each level draws one step right before it goes deeper, so the line's length shows that
    // exactly max_nesting levels ran.
    const DrawingStrings looping = {{"loop", "r1 xloop;"}};
    Graphics h;
    EXPECT_THROW(h.screen.draw_string("bm0,0 xloop;", looping), FatalError);
    EXPECT_EQ(lit(h.screen.picture()), segment({0, 0}, {GraphicsScreen::max_nesting, 0}));
}

// --- the font ----------------------------------------------------------------------------------

TEST(Font, EveryCodeButTheThreeBlanksHasAGlyphOfItsOwn) {
    std::set<std::array<std::uint8_t, 8>> seen;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int code = 0; code <= 255; ++code) {
        const auto rows = glyph_rows(static_cast<std::uint8_t>(code));
        // The three blanks share the same empty rows, so they are skipped before the check for
        // repeats.
        if (code == 0 || code == ' ' || code == 255) {
            EXPECT_EQ(rows, (std::array<std::uint8_t, 8>{})) << code;
            continue;
        }
        EXPECT_NE(rows, (std::array<std::uint8_t, 8>{})) << code;
        // Inserting reports false when an equal glyph is already in the set, so the message names
        // the later code of the pair.
        EXPECT_TRUE(seen.insert(rows).second) << "glyph " << code << " repeats another";
    }
}

}  // namespace
}  // namespace vorn::pictures
