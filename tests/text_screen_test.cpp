/*
 * Pins down the behaviour of an 80 or 40 column, 25 row text screen: where text lands, when it
 * wraps or scrolls, and where the cursor is left. Each test builds a fresh screen, drives it
 * through calls such as locate, print_text and end_line, then reads back cells, rows and the
 * cursor. Rows 1 to 24 scroll while row 25 stays put, and a full row 24 holds its scroll back
 * until more is written. Groups of similar cases are tables run by one parameterized test, and
 * rows and columns count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/fatal_error.h"
#include "console/text_screen.h"

namespace vorn::console {
namespace {

// On a blank row the search finds nothing and returns npos; adding 1 wraps it to 0, so the whole
// text is erased and the result is empty.
std::string trimmed(const TextScreen& screen, int row) {
    std::string text = screen.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// `pending` marks the state after the last column of row 24 is filled: the cursor stays on column
// 80 and the scroll is still owed.
struct Cursor {
    int row, column;
    bool pending;
};

void expect_cursor(const TextScreen& s, Cursor want) {
    EXPECT_EQ(s.cursor_row(), want.row);
    EXPECT_EQ(s.cursor_column(), want.column);
    EXPECT_EQ(s.wrap_pending(), want.pending);
}

// Placement of one print_text call: where the text lands and where the cursor is left.
struct PlacementCase {
    const char* name;
    int row, column, length;
    int first_row, first_column;  // where the text's first character lands
    Cursor after;
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, TextLandsAndCursorFollows) {
    const PlacementCase& c = GetParam();
    TextScreen screen;
    screen.locate(c.row, c.column);
    std::string text;
    // The letters repeat every 26, and 80 is not a multiple of 26, so a text that began one row
    // too high would show 'c' in the expected cell, not 'a'.
    for (int i = 0; i < c.length; ++i)
        text += static_cast<char>('a' + i % 26);
    screen.print_text(text);
    EXPECT_EQ(screen.cell(c.first_row, c.first_column).character, 'a');
    expect_cursor(screen, c.after);
}

// From column 70 only 11 columns are left, so 20 characters move down whole and end before column
// 21. A text longer than a row starts where it is: 100 characters from column 5 put 76 on row 3
// and 24 on row 4, leaving the cursor at column 25.
INSTANTIATE_TEST_SUITE_P(
    TextScreen, Placement,
    testing::Values(PlacementCase{"fits", 10, 1, 79, 10, 1, {10, 80, false}},
                    PlacementCase{"fills_row", 10, 1, 80, 10, 1, {11, 1, false}},
                    PlacementCase{"line_fit_moves_down", 10, 70, 20, 11, 1, {11, 21, false}},
                    PlacementCase{"longer_than_row_starts_here", 1, 1, 87, 1, 1, {2, 8, false}},
                    PlacementCase{"longer_than_row_mid", 3, 5, 100, 3, 5, {4, 25, false}},
                    PlacementCase{"fills_row_24_pends", 24, 1, 80, 24, 1, {24, 80, true}},
                    PlacementCase{"fills_row_25_pends_on_24", 25, 1, 80, 25, 1, {24, 80, true}},
                    PlacementCase{"last_column", 5, 80, 1, 5, 80, {6, 1, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextScreen, LongTextWrapsOntoNextRow) {
    TextScreen screen;
    screen.print_text(std::string(80, 'x') + "1234567");
    EXPECT_EQ(trimmed(screen, 2), "1234567");
    screen.end_line();
    expect_cursor(screen, {3, 1, false});
}

TEST(TextScreen, EightyCharactersThenEndLineSkipsARow) {
    TextScreen screen;
    screen.locate(10, 1);
    screen.print_text(std::string(80, 'x'));
    // Filling row 10 has already moved the cursor to row 11, so this ends the empty row 11 and
    // lands on row 12.
    screen.end_line();
    expect_cursor(screen, {12, 1, false});
    EXPECT_EQ(trimmed(screen, 11), "");
}

TEST(TextScreen, EndLineOnRow24ScrollsTheWindow) {
    TextScreen screen;
    screen.locate(1, 1);
    screen.print_text("top");
    screen.locate(25, 1);
    screen.print_text("status");
    screen.locate(24, 20);
    screen.print_text("hello");
    // Rows 1 to 24 move up by one, so 'hello' goes to row 23 and keeps its 19 leading blanks from
    // starting at column 20.
    screen.end_line();
    EXPECT_EQ(trimmed(screen, 23), std::string(19, ' ') + "hello");
    EXPECT_EQ(trimmed(screen, 24), "");
    EXPECT_EQ(trimmed(screen, 25), "status");  // row 25 never scrolls
    EXPECT_EQ(trimmed(screen, 1), "");         // "top" scrolled away
    expect_cursor(screen, {24, 1, false});
}

TEST(TextScreen, EndLineOnRow25KeepsItAndScrollsAbove) {
    TextScreen screen;
    screen.locate(2, 1);
    screen.print_text("second");
    screen.locate(25, 3);
    screen.print_text("bottom");
    // The rows above scroll although the line ended on row 25: 'second' goes from row 2 to row 1.
    // The cursor comes back to row 24, not to row 25.
    screen.end_line();
    EXPECT_EQ(trimmed(screen, 25), "  bottom");
    EXPECT_EQ(trimmed(screen, 1), "second");
    expect_cursor(screen, {24, 1, false});
}

TEST(TextScreen, PendingWrapScrollsBeforeTheNextCharacter) {
    TextScreen screen;
    screen.locate(24, 1);
    screen.print_text(std::string(80, 'x'));
    EXPECT_EQ(trimmed(screen, 24), std::string(80, 'x'));  // nothing scrolled yet
    // The scroll owed by the full row happens here, before 'y' is placed in column 1.
    screen.print_text("y");
    EXPECT_EQ(trimmed(screen, 23), std::string(80, 'x'));
    EXPECT_EQ(trimmed(screen, 24), "y");
    expect_cursor(screen, {24, 2, false});
}

TEST(TextScreen, PendingWrapThenEndLineScrollsOnce) {
    TextScreen screen;
    screen.locate(24, 1);
    screen.print_text(std::string(80, 'x'));
    // The owed scroll and the end of the line count as one. If both scrolled, the full row would
    // be on row 22.
    screen.end_line();
    EXPECT_EQ(trimmed(screen, 23), std::string(80, 'x'));
    EXPECT_EQ(trimmed(screen, 24), "");
    expect_cursor(screen, {24, 1, false});
}

TEST(TextScreen, TextRunningPastRow25GoesOnAtRow24) {
    TextScreen screen;
    screen.locate(25, 75);
    screen.print_text(std::string(90, 'z'));  // longer than a row: no line-fit
    EXPECT_EQ(trimmed(screen, 25), std::string(74, ' ') + std::string(6, 'z'));
    // 84 left: 80 on row 24 after a scroll, then another scroll for the last 4.
    EXPECT_EQ(trimmed(screen, 23), std::string(80, 'z'));
    EXPECT_EQ(trimmed(screen, 24), "zzzz");
}

// The position line of the map, for several positions.
struct NumberCase {
    long long x, y;
    const char* row;
};

class PositionLine : public testing::TestWithParam<NumberCase> {};

// Zones start at columns 1, 15 and 29. A number that is not negative has a blank where the minus
// sign would go, so 3 shows its digit in column 16, while -12 has its sign in column 15.
TEST_P(PositionLine, NumbersFallInPrintZones) {
    TextScreen screen;
    screen.print_text("you are at");
    screen.next_zone();
    screen.print_number(GetParam().x);
    screen.next_zone();
    screen.print_number(GetParam().y);
    screen.end_line();
    EXPECT_EQ(screen.row_text(1).substr(0, 40), GetParam().row);
    expect_cursor(screen, {2, 1, false});
}

INSTANTIATE_TEST_SUITE_P(
    TextScreen, PositionLine,
    testing::Values(NumberCase{3, 3, "you are at     3             3          "},
                    NumberCase{10, -1, "you are at     10           -1          "},
                    NumberCase{0, 0, "you are at     0             0          "},
                    NumberCase{-12, 100, "you are at    -12            100        "}));

TEST(TextScreen, PositionLineIs31Characters) {
    TextScreen screen;
    screen.print_text("you are at");
    screen.next_zone();
    screen.print_number(3);
    screen.next_zone();
    screen.print_number(3);
    // The second number fills columns 29 to 31: a blank, the digit and a trailing blank. That
    // leaves the cursor on 32.
    EXPECT_EQ(screen.cursor_column(), 32);
    EXPECT_EQ(screen.cell(1, 16).character, '3');
    EXPECT_EQ(screen.cell(1, 30).character, '3');
}

struct ZoneCase {
    int from;
    Cursor after;
};

class NextZone : public testing::TestWithParam<ZoneCase> {};

TEST_P(NextZone, MovesToTheNextZoneOrEndsTheLine) {
    TextScreen screen;
    screen.locate(3, GetParam().from);
    screen.next_zone();
    expect_cursor(screen, GetParam().after);
}

// Zones are 14 columns wide, starting at 1, 15, 29, 43 and 57. One at 71 would have only 10
// columns left, so from 57 on the move ends the line instead.
INSTANTIATE_TEST_SUITE_P(TextScreen, NextZone,
                         testing::Values(ZoneCase{1, {3, 15, false}}, ZoneCase{14, {3, 15, false}},
                                         ZoneCase{15, {3, 29, false}}, ZoneCase{43, {3, 57, false}},
                                         ZoneCase{56, {3, 57, false}}, ZoneCase{57, {4, 1, false}},
                                         ZoneCase{80, {4, 1, false}}));

TEST(TextScreen, NextZoneOn40ColumnsEndsFrom15) {
    TextScreen screen;
    screen.set_width(40);
    screen.locate(1, 14);
    screen.next_zone();
    expect_cursor(screen, {1, 15, false});
    // A zone at 29 would have only 12 of its 14 columns on a 40 column row, so the line ends here.
    screen.next_zone();
    expect_cursor(screen, {2, 1, false});
}

TEST(TextScreen, ColorAppliesToLaterWritesOnly) {
    TextScreen screen;
    screen.print_text("grey");
    screen.set_color(14, 0);
    screen.print_text("yellow");
    EXPECT_EQ(screen.cell(1, 1).attribute, 0x07);
    EXPECT_EQ(screen.cell(1, 5).attribute, 0x0E);
    // Foreground 20 is 16 + 4, the 16 turning into the blink bit 0x80 and the 4 staying as the
    // color. Background 9 drops to its low three bits, 1, which gives 0x10.
    screen.set_color(20, 9);  // blink red on blue
    EXPECT_EQ(screen.attribute(), 0x80 | 0x10 | 0x04);
    screen.set_color(3, 0);
    EXPECT_EQ(screen.attribute(), 0x03);
    // Clearing fills even the last cell of row 25 with the color set now, not with the default
    // 0x07.
    screen.clear();
    EXPECT_EQ(screen.cell(25, 80), (TextCell{' ', 0x03}));
}

TEST(TextScreen, ScrolledInRowTakesTheCurrentColor) {
    TextScreen screen;
    screen.set_color(2, 1);
    screen.locate(24, 1);
    screen.end_line();
    EXPECT_EQ(screen.cell(24, 1).attribute, 0x12);
}

TEST(TextScreen, SetWidthStartsAfreshOnlyOnAChange) {
    TextScreen screen;
    screen.set_color(4, 0);
    screen.locate(5, 5);
    screen.print_text("kept");
    // Asking for the width already in use must leave both the text and the color alone.
    screen.set_width(80);
    EXPECT_EQ(trimmed(screen, 5), "    kept");
    EXPECT_EQ(screen.attribute(), 0x04);
    screen.set_width(40);
    EXPECT_EQ(screen.width(), 40);
    EXPECT_EQ(screen.attribute(), 0x07);
    expect_cursor(screen, {1, 1, false});
    EXPECT_EQ(trimmed(screen, 5), "");
    screen.set_width(80);
    EXPECT_EQ(screen.width(), 80);
}

TEST(TextScreen, LineFitUsesTheWidth) {
    TextScreen screen;
    screen.set_width(40);
    screen.locate(1, 30);
    // Twelve characters do not fit in the 11 columns from 30 to 40, though they would fit on an 80
    // column row.
    screen.print_text("twelve chars");
    EXPECT_EQ(trimmed(screen, 2), "twelve chars");
}

TEST(TextScreen, EmptyTextMovesNothing) {
    TextScreen screen;
    screen.locate(24, 1);
    screen.print_text(std::string(80, 'x'));
    // An empty text must not set off the owed scroll, so the cursor stays pending.
    screen.print_text("");
    expect_cursor(screen, {24, 80, true});
}

TEST(TextScreen, RubOutStepsBackAcrossRows) {
    TextScreen screen;
    screen.locate(3, 1);
    screen.print_text("ab");
    screen.rub_out();
    expect_cursor(screen, {3, 2, false});
    EXPECT_EQ(trimmed(screen, 3), "a");
    screen.locate(4, 1);
    // From column 1 the step back goes to the last column of the row above; at row 1, column 1
    // there is nowhere to go and the cursor stays.
    screen.rub_out();
    expect_cursor(screen, {3, 80, false});
    screen.locate(1, 1);
    screen.rub_out();
    expect_cursor(screen, {1, 1, false});
}

// Which rows read on from the row above: only a run carried past the last column, whether in one
// call, a character at a time or through a pending scroll.
TEST(TextScreen, ARowContinuesTheRowAboveOnlyWhereARunRanPastTheLastColumn) {
    struct Case {
        const char* name;
        void (*write)(TextScreen&);
        std::vector<int> continuing;  // the rows that continue the row above
    };
    const Case cases[] = {
        {"one long text", [](TextScreen& s) { s.print_text(std::string(87, 'a')); }, {2}},
        {"typed a key at a time",
         [](TextScreen& s) {
             s.locate(5, 79);
             for (char c : std::string("abc"))
                 s.write_run(std::string_view(&c, 1));
         },
         {6}},
        {"exactly a row, then a new line",
         [](TextScreen& s) {
             s.print_text(std::string(80, 'a'));
             s.end_line();
             s.print_text("b");
         },
         {}},
        {"exactly a row, then a locate to the row below",
         [](TextScreen& s) {
             s.print_text(std::string(80, 'a'));
             s.locate(2, 1);
             s.print_text("b");
         },
         {}},
        {"a line that does not fit starts a row of its own",
         [](TextScreen& s) {
             s.locate(3, 70);
             s.print_text(std::string(20, 'a'));
         },
         {}},
        {"over row 24, through the scroll it pends",
         [](TextScreen& s) {
             s.locate(24, 1);
             s.print_text(std::string(80, 'a'));
             // write_run carries on the run: the full row scrolls to 23 and 'b' on row 24
             // continues it. The next case makes the same move with print_text, which begins a new
             // line instead.
             s.write_run("b");
         },
         {24}},
        {"a new text after a full row 24 starts a line of its own",
         [](TextScreen& s) {
             s.locate(24, 1);
             s.print_text(std::string(80, 'a'));
             s.print_text("b");
         },
         {}},
        {"past row 25, which goes on above it",
         [](TextScreen& s) {
             s.locate(25, 1);
             // The last 5 characters go to row 24, which lies above the row they came from, so no
             // row continues the one above it.
             s.print_text(std::string(85, 'a'));
         },
         {}},
        {"moved up by a scroll",
         [](TextScreen& s) {
             s.locate(22, 1);
             // The run fills row 22 and 10 columns of row 23. The first end_line reaches row 24
             // and the second scrolls, so the continuation mark must move from row 23 to 22 along
             // with its text.
             s.print_text(std::string(90, 'a'));
             s.end_line();
             s.end_line();
         },
         {22}},
        {"written over from column 1",
         [](TextScreen& s) {
             s.print_text(std::string(90, 'a'));
             s.locate(2, 1);
             // Row 2 did continue row 1, but a new text from its first column makes it a line of
             // its own.
             s.print_text("b");
         },
         {}},
        {"gone with a clear",
         [](TextScreen& s) {
             s.print_text(std::string(90, 'a'));
             s.clear();
         },
         {}},
    };
    for (const Case& c : cases) {
        TextScreen screen;
        c.write(screen);
        std::vector<int> continuing;
        for (int row = 1; row <= TextScreen::rows; ++row)
            if (screen.continues_above(row)) continuing.push_back(row);
        EXPECT_EQ(continuing, c.continuing) << c.name;
    }
}

struct BadCall {
    const char* name;
    void (*call)(TextScreen&);
};

class OutOfRange : public testing::TestWithParam<BadCall> {};

TEST_P(OutOfRange, IsFatalError5WithThePlace) {
    TextScreen screen;
    try {
        GetParam().call(screen);
        FAIL() << "no error";
    } catch (const FatalError& error) {
        EXPECT_NE(error.report().find("error 5"), std::string::npos);
        // The report must name this test's file, so the error points at the caller of the screen
        // and not at the screen's own code.
        EXPECT_NE(error.report().find("text_screen_test.cpp"), std::string::npos) << error.report();
    }
}

INSTANTIATE_TEST_SUITE_P(
    TextScreen, OutOfRange,
    testing::Values(BadCall{"row_0", [](TextScreen& s) { s.locate(0, 1); }},
                    BadCall{"row_26", [](TextScreen& s) { s.locate(26, 1); }},
                    BadCall{"column_81", [](TextScreen& s) { s.locate(1, 81); }},
                    BadCall{"column_41_at_40",
                            [](TextScreen& s) {
                                s.set_width(40);
                                // Column 41 is valid at width 80, so the check has to go by the
                                // current width.
                                s.locate(1, 41);
                            }},
                    BadCall{"foreground_32", [](TextScreen& s) { s.set_color(32, 0); }},
                    BadCall{"background_16", [](TextScreen& s) { s.set_color(7, 16); }},
                    BadCall{"negative_color", [](TextScreen& s) { s.set_color(-1, 0); }},
                    BadCall{"width_60", [](TextScreen& s) { s.set_width(60); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::console
