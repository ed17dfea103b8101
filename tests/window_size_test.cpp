/*
 * Checks how the window's size is chosen and remembered: a default for the first start, a
 * remembered size fitted to the display, and the settings text written and parsed back. The
 * functions are called with plain values, so no window is opened.
 */
#include "host/window/window_size.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn::host {
namespace {

using namespace std::string_view_literals;

// The unit is 320x240. For 1920x1080, three quarters is 1440x810, which holds 4 units across but 3
// down; the smaller count wins, giving 960x720.
TEST(WindowSize, FirstStartTakesTheLargestWholeUnitWithinThreeQuartersOfTheDisplay) {
    const std::pair<WindowSize, WindowSize> cases[] = {
        {{3840, 2160}, {1920, 1440}},
        {{1920, 1080}, {960, 720}},
        {{1366, 768}, {640, 480}},
        {{1280, 1024}, {960, 720}},
        {{2560, 1600}, {1600, 1200}},
        // Too small for even one unit, or not known: the unit.
        {{640, 400}, {320, 240}},
        {{0, 0}, {320, 240}},
    };
    for (const auto& [usable, expected] : cases) {
        SCOPED_TRACE(std::to_string(usable.width) + "x" + std::to_string(usable.height));
        EXPECT_EQ(default_window_size(usable), expected);
    }
}

// Width and height are limited separately, so the shape may change. A 0x0 display sets no limit,
// and 320x240 stays the minimum even on a smaller display.
TEST(WindowSize, ARememberedSizeIsKeptWithinTheDisplay) {
    EXPECT_EQ(restored_window_size({1000, 800}, {1920, 1080}), (WindowSize{1000, 800}));
    EXPECT_EQ(restored_window_size({1920, 1440}, {1366, 768}), (WindowSize{1366, 768}));
    EXPECT_EQ(restored_window_size({1000, 800}, {0, 0}), (WindowSize{1000, 800}));
    EXPECT_EQ(restored_window_size({320, 240}, {200, 100}), (WindowSize{320, 240}));
}

// A bad line leaves its setting at the default while later lines still count. The sv suffix keeps
// the text after the embedded null, without which the 640x480 line would be lost.
TEST(WindowSize, RememberedSettingsReadBackAndDamagedLinesChangeNothing) {
    const RememberedWindow full{WindowSize{1000, 800}, true, true};
    EXPECT_EQ(parse_remembered_window(remembered_window_text(full)), full);
    EXPECT_EQ(parse_remembered_window(remembered_window_text({})), RememberedWindow{});

    const struct {
        std::string_view text;
        RememberedWindow expected;
    } cases[] = {
        {"", {}},
        {"size 1000x800", {WindowSize{1000, 800}, false, false}},
        {"mute yes\nfullscreen yes\n", {std::nullopt, true, true}},
        {"size 100x80\n", {}},
        {"size 99999x800\n", {}},
        {"size 1000x\n", {}},
        {"size -1000x800\n", {}},
        {"size 1000x800x3\n", {}},
        {"size  1000x800\n", {}},
        {"fullscreen maybe\nmute 1\n", {}},
        {"\xff\xfe\0garbage\nsize 640x480\n"sv, {WindowSize{640, 480}, false, false}},
        {"colour blue\nmute yes", {std::nullopt, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(parse_remembered_window(c.text), c.expected);
    }
}

}  // namespace
}  // namespace vorn::host
