// The screen a normal end leaves on the terminal's normal screen.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "console/text_screen.h"
#include "host/terminal/final_screen.h"
#include "tests/temp_dir.h"

namespace vorn::host {
namespace {

using console::TextScreen;

// Names each attribute, so that the text shows where colours change.
std::string named(console::Attribute attribute) {
    char name[8];
    std::snprintf(name, sizeof name, "<%02x>", attribute);
    return name;
}

std::string crlf(int rows) {
    std::string text;
    for (int i = 0; i < rows; ++i)
        text += "\r\n";
    return text;
}

struct FinalCase {
    const char* name;
    std::function<void(TextScreen&)> draw;
    std::string text;
};

// The glyphs of the locale `name`, whatever the program's own locale.
LocaleGlyphs glyphs_of(const char* name) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, name);
    LocaleGlyphs glyphs;
    std::setlocale(LC_CTYPE, before.c_str());
    return glyphs;
}

class FinalScreen : public testing::TestWithParam<FinalCase> {};

TEST_P(FinalScreen, RowsAsText) {
    TextScreen screen;
    GetParam().draw(screen);
    EXPECT_EQ(final_screen_text(screen, glyphs_of("C.UTF-8"), named, "</>"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, FinalScreen,
    testing::Values(
        FinalCase{"blank_screen_leaves_nothing", [](TextScreen&) {}, ""},
        FinalCase{"farewell_alone",
                  [](TextScreen& s) { s.print_text("See Ya. Hope You Injoyed The Vorn."); },
                  "<07>See Ya. Hope You Injoyed The Vorn.</>\r\n"},
        // Empty rows above the text stay; those below it and blanks after it are left out.
        FinalCase{"empty_rows_above_kept_below_dropped",
                  [](TextScreen& s) {
                      s.locate(3, 5);
                      s.print_text("x   ");
                  },
                  crlf(2) + "<07>    x</>\r\n"},
        FinalCase{"a_colour_change_within_a_row",
                  [](TextScreen& s) {
                      s.print_text("ab");
                      s.set_color(14, 0);
                      s.print_text("cd");
                  },
                  "<07>ab<0e>cd</>\r\n"},
        // Blanks on a colour show, so they stay.
        FinalCase{"coloured_blanks_kept",
                  [](TextScreen& s) {
                      s.print_text("a");
                      s.set_color(7, 1);
                      s.print_text("  ");
                  },
                  "<07>a<17>  </>\r\n"},
        // Control codes show as their PC characters and can never act on the terminal.
        FinalCase{"control_codes_as_glyphs",
                  [](TextScreen& s) { s.print_text("\x1b[2J\x13\x07\xff."); },
                  "<07>\u2190[2J\u203c\u2022\u00a0.</>\r\n"},
        FinalCase{"the_last_row",
                  [](TextScreen& s) {
                      s.locate(25, 80);
                      s.print_text("z");
                  },
                  crlf(24) + "<07>" + std::string(79, ' ') + "z</>\r\n"}),
    [](const testing::TestParamInfo<FinalCase>& info) { return info.param.name; });

TEST(FinalScreen, WithoutColoursOrUtf8) {
    TextScreen screen;
    screen.print_text("a\x13\x82");
    EXPECT_EQ(final_screen_text(
                  screen, glyphs_of("C"), [](console::Attribute) { return std::string(); }, ""),
              "a??\r\n");
}

// An 8-bit character set that puts blocks and box lines on bytes terminals take as controls
// (KOI8-R: ▀ on 0x8B, ⌡ on 0x9B, the shade ░ on 0x90) shows those as '?', and the rest of what
// it holds (═ on 0xA0) as it is.
TEST(FinalScreen, NoGlyphBecomesAControlByte) {
    const testing_support::TempDir folder("vorn-locale");
    const std::string made = (folder / "ru_RU.KOI8-R").string();
    ASSERT_EQ(std::system(("localedef -i ru_RU -f KOI8-R " + made).c_str()), 0);
    setenv("LOCPATH", folder.path().c_str(), 1);
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "ru_RU.KOI8-R"), nullptr);
    TextScreen screen;
    screen.print_text("a\xcd\xdf\xf5\xb0\x82");
    const std::string text = final_screen_text(
        screen, LocaleGlyphs(), [](console::Attribute) { return std::string(); }, "");
    std::setlocale(LC_CTYPE, before.c_str());
    unsetenv("LOCPATH");
    EXPECT_EQ(text, "a\xa0????\r\n");
}

}  // namespace
}  // namespace vorn::host
