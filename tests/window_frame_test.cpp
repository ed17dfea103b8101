#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>

#include "host/frame/placement.h"
#include "title_pictures.h"
#include "window_support.h"

namespace vorn::host {
namespace {

using namespace std::chrono_literals;
using window_testing::expected_picture_frame;
using window_testing::expected_text_frame;
using window_testing::first_difference;
using window_testing::screen_after;

const std::vector<std::string> to_the_map = {"N\r", "N\r", "n\r"};

std::vector<std::string> to_the_ending() {
    std::vector<std::string> keys = to_the_map;
    for (int step = 0; step < 7; ++step)
        keys.push_back("e");
    for (int step = 0; step < 7; ++step)
        keys.push_back("s");
    keys.push_back("\r");
    return keys;
}

struct ScreenCase {
    const char* name;
    std::vector<std::string> keys;
    std::string row_text;  // a row that shows the screen is the intended one
    int row;
};

class GameScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GameScreens, FrameShowsEveryCellAsTheModelSays) {
    const console::TextScreen text = screen_after(GetParam().keys);
    ASSERT_NE(text.row_text(GetParam().row).find(GetParam().row_text), std::string::npos)
        << text.row_text(GetParam().row);
    for (const BlinkPhase phase : {BlinkPhase{true}, BlinkPhase{false}}) {
        const Frame frame = render_text(text, phase);
        ASSERT_EQ(frame.width, 640);
        ASSERT_EQ(frame.height, 200);
        EXPECT_EQ(first_difference(frame, expected_text_frame(text, phase)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, GameScreens,
    ::testing::Values(ScreenCase{"map", to_the_map, "Your In A Desert.", 12},
                      ScreenCase{"yellow_confirm", {"Y\r", "y\r"}, "Is This Color Ok?", 12},
                      ScreenCase{"colour_menu_typing", {"Y\r", "b(R"}, "b(R", 18},
                      ScreenCase{"ending", to_the_ending(), "THANKS FOR PLAYING", 6}),
    [](const auto& info) { return info.param.name; });

TEST(WindowText, MapCellsHoldTheirGlyphsInLightGreyOnBlack) {
    const Frame frame = render_text(screen_after(to_the_map), {});
    // The player's "*" stands in row 3, column 6: its lit pixels are its glyph's bits.
    int lit = 0;
    for (int y = 16; y < 24; ++y)
        for (int x = 40; x < 48; ++x)
            lit += frame.at(x, y) == pc_palette[7] ? 1 : 0;
    int bits = 0;
    for (const std::uint8_t row : pictures::glyph_rows('*'))
        bits += std::popcount(row);
    EXPECT_EQ(lit, bits);
    for (const Rgb& pixel : frame.pixels)
        ASSERT_TRUE(pixel == pc_palette[0] || pixel == pc_palette[7]);
}

// A screen with every kind of cell: blinking yellow on blue, plain red on cyan, and the cursor
// after them on a cell in the default colours.
console::TextScreen mixed_screen(int width) {
    console::TextScreen text;
    text.set_width(width);
    text.locate(2, 3);
    text.set_color(16 + 14, 1);
    text.print_text("Hi");
    text.set_color(4, 3);
    text.print_text("ok");
    text.show_cursor(true);
    return text;
}

TEST(WindowText, BlinkPhasesHideTheBlinkingGlyphsAndTheCursorStays) {
    for (const int width : {80, 40}) {
        const console::TextScreen text = mixed_screen(width);
        for (const BlinkPhase phase : {BlinkPhase{true}, BlinkPhase{false}}) {
            SCOPED_TRACE(std::to_string(width) + " columns, phase " +
                         std::to_string(phase.characters));
            const Frame frame = render_text(text, phase);
            EXPECT_EQ(frame.width, width * 8);
            EXPECT_EQ(first_difference(frame, expected_text_frame(text, phase)), "");
            // "H" in row 2, column 3: blue alone while the characters' phase is off.
            bool any_yellow = false;
            for (int y = 8; y < 16; ++y)
                for (int x = 16; x < 24; ++x)
                    any_yellow |= frame.at(x, y) == pc_palette[14];
            EXPECT_EQ(any_yellow, phase.characters);
            // "o" stays red on cyan in every phase.
            int red = 0;
            for (int y = 8; y < 16; ++y)
                for (int x = 32; x < 40; ++x)
                    red += frame.at(x, y) == pc_palette[4] ? 1 : 0;
            int bits = 0;
            for (const std::uint8_t row : pictures::glyph_rows('o'))
                bits += std::popcount(row);
            EXPECT_EQ(red, bits);
            // The cursor, in column 7, lights its cell's two lowest rows in the cell's light grey
            // in every phase.
            for (int y = 8; y < 16; ++y)
                EXPECT_EQ(frame.at(50, y), pc_palette[y >= 14 ? 7 : 0]) << y;
        }
    }
}

TEST(WindowText, BlinkingPartsAreTheBlinkingCellsOnly) {
    console::TextScreen plain;
    EXPECT_FALSE(blinking_parts(Display{plain}).any());
    const console::TextScreen mixed = mixed_screen(80);
    EXPECT_TRUE(blinking_parts(Display{mixed}).characters);
    // A question alone needs no redraws: the cursor mark does not blink.
    console::TextScreen asking;
    asking.show_cursor(true);
    EXPECT_FALSE(blinking_parts(Display{asking}).any());
    // The graphics screen shows no cursor and nothing blinks on it.
    console::TextScreen text;
    pictures::GraphicsScreen graphics{text};
    graphics.set_screen_mode(1);
    text.show_cursor(true);
    EXPECT_FALSE(blinking_parts(Display{text, &graphics}).any());
}

TEST(WindowGraphics, TitleFramesShowEachPixelInItsColour) {
    const std::vector<pictures::Picture>& seen = pictures::testing::title_pictures();
    ASSERT_EQ(seen.size(), 19U);
    for (const pictures::Picture& picture : seen)
        EXPECT_EQ(first_difference(render_picture(picture), expected_picture_frame(picture)), "");
    // Blue ground, the ring in red and the words in brown.
    const Frame first = render_picture(seen.front());
    EXPECT_EQ(first.at(0, 0), pc_palette[1]);
    EXPECT_EQ(first.at(150, 118), pc_palette[4]);
    int brown = 0;
    for (int y = 56; y < 64; ++y)
        for (int x = 96; x < 104; ++x)
            brown += first.at(x, y) == pc_palette[6] ? 1 : 0;
    int bits = 0;
    for (const std::uint8_t row : pictures::glyph_rows('T'))
        bits += std::popcount(row);
    EXPECT_EQ(brown, bits) << "the T of the first word";
}

TEST(WindowGraphics, DisplayShowsTheGraphicsScreenWhileItIsOn) {
    console::TextScreen text;
    pictures::GraphicsScreen graphics{text};
    text.print_text("A");
    EXPECT_EQ(render_display(Display{text}, {}), render_text(text, {}));
    graphics.set_screen_mode(1);
    graphics.set_color(1, 0);
    graphics.draw_line({0, 0}, {319, 199}, 2);
    const Frame frame = render_display(Display{text, &graphics}, {});
    EXPECT_EQ(frame, render_picture(graphics.picture()));
    EXPECT_EQ(frame.at(319, 199), pc_palette[4]);
    EXPECT_EQ(frame.at(319, 0), pc_palette[1]);
}

struct BlinkCase {
    std::chrono::nanoseconds at;
    BlinkPhase phase;
    std::chrono::nanoseconds characters_change;  // until the next change with only cells blinking
};

TEST(WindowBlink, ClockCountsSixtiethsOfASecond) {
    const std::vector<BlinkCase> cases = {
        {0ns, {true}, 266'666'667ns},           {100ms, {true}, 166'666'667ns},
        {133'333'334ns, {true}, 133'333'333ns}, {266'666'667ns, {false}, 266'666'667ns},
        {400ms, {false}, 133'333'334ns},        {533'333'334ns, {true}, 266'666'666ns},
    };
    for (const BlinkCase& c : cases) {
        SCOPED_TRACE(c.at.count());
        EXPECT_EQ(blink_phase(c.at), c.phase);
        EXPECT_EQ(until_blink_change(c.at), c.characters_change);
    }
}

TEST(WindowBlink, PhaseHasChangedWhenTheWaitEnds) {
    for (std::chrono::nanoseconds at = 0ns; at < 3s; at += 7'777'777ns) {
        for (const Blinking parts : {Blinking{true}}) {
            const BlinkPhase before = visible_phase(blink_phase(at), parts);
            const auto wait = until_blink_change(at);
            ASSERT_GT(wait, 0ns);
            ASSERT_NE(visible_phase(blink_phase(at + wait), parts), before) << at.count();
            ASSERT_EQ(visible_phase(blink_phase(at + wait - 1ns), parts), before) << at.count();
        }
    }
}

struct PlacementCase {
    int frame_width, frame_height, output_width, output_height, max_size;
    Placement placement;
};

TEST(WindowPlacement, LargestFourByThreeAreaAndWholeNumberScales) {
    const std::vector<PlacementCase> cases = {
        {640, 200, 640, 480, 8192, {{0, 0, 640, 480}, 1, 3}},
        {640, 200, 960, 720, 8192, {{0, 0, 960, 720}, 2, 4}},
        {320, 200, 960, 720, 8192, {{0, 0, 960, 720}, 3, 4}},
        // Wide screens get bars left and right, tall ones above and below.
        {640, 200, 1920, 1080, 8192, {{240, 0, 1440, 1080}, 3, 6}},
        {640, 200, 1080, 1920, 8192, {{0, 555, 1080, 810}, 2, 5}},
        // 4/3 and 3/4 of a side rounded to the nearest pixel.
        {640, 200, 1000, 700, 8192, {{33, 0, 933, 700}, 2, 4}},
        {640, 200, 1001, 1000, 8192, {{0, 124, 1001, 751}, 2, 4}},
        // Smaller than the frame: no enlargement, the smooth step shrinks it.
        {640, 200, 100, 100, 8192, {{0, 12, 100, 75}, 1, 1}},
        {640, 200, 0, 0, 8192, {{0, 0, 0, 0}, 1, 1}},
        // The renderer's limit on texture sizes holds the enlargement back.
        {640, 200, 3840, 2880, 2048, {{0, 0, 3840, 2880}, 3, 10}},
        {640, 200, 3840, 2880, 500, {{0, 0, 3840, 2880}, 1, 2}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.output_width) + "x" + std::to_string(c.output_height));
        EXPECT_EQ(
            place_frame(c.frame_width, c.frame_height, c.output_width, c.output_height, c.max_size),
            c.placement);
    }
}

TEST(WindowPlacement, CrispIsWholePixelsNearestFourByThreeTheSameForBothScreens) {
    const std::vector<PlacementCase> cases = {
        // 1280 x 800 is 1.6 wide for one high whether 1 x 2 or 2 x 4 pixels a pixel: the larger.
        {640, 200, 1280, 800, 8192, {{0, 0, 1280, 800}, 2, 4}},
        {320, 200, 1280, 800, 8192, {{0, 0, 1280, 800}, 4, 4}},
        {640, 200, 1920, 1080, 8192, {{320, 40, 1280, 1000}, 2, 5}},
        {320, 200, 1920, 1080, 8192, {{320, 40, 1280, 1000}, 4, 5}},
        // Nearer 4:3 wins over larger: 640 x 400 (1.6) before 1280 x 600 (2.13).
        {640, 200, 1366, 768, 8192, {{363, 184, 640, 400}, 1, 2}},
        {640, 200, 3200, 2400, 8192, {{0, 0, 3200, 2400}, 5, 12}},
        {320, 200, 3200, 2400, 8192, {{0, 0, 3200, 2400}, 10, 12}},
        {640, 200, 3840, 2880, 2048, {{960, 740, 1920, 1400}, 3, 7}},
        // Too small for whole pixels: the smooth placement.
        {640, 200, 500, 500, 8192, {{0, 62, 500, 375}, 1, 2}},
        {320, 200, 600, 600, 8192, {{0, 75, 600, 450}, 2, 3}},
        {640, 200, 0, 0, 8192, {{0, 0, 0, 0}, 1, 1}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame_width) + " wide in " + std::to_string(c.output_width) +
                     "x" + std::to_string(c.output_height));
        EXPECT_EQ(place_frame_crisp(c.frame_width, c.frame_height, c.output_width, c.output_height,
                                    c.max_size),
                  c.placement);
    }
}

TEST(WindowSnapshot, PpmHoldsTheFrame) {
    const Frame frame = render_text(mixed_screen(40), {});
    const std::string path = ::testing::TempDir() + "window_frame_test.ppm";
    ASSERT_TRUE(write_ppm(frame, path));
    EXPECT_EQ(window_testing::read_ppm(path), frame);
    std::filesystem::remove(path);
    EXPECT_FALSE(write_ppm(frame, "/nonexistent-directory/frame.ppm"));
}

}  // namespace
}  // namespace vorn::host
