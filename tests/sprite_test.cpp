/*
 * Sprites are captured from a graphics screen and placed back, and the tests compare the resulting
 * pixels, size and pen position. Most follow one path: draw something, capture a rectangle, place
 * it, then look at the picture. Placement without a named action combines by exclusive or, which
 * several tests rely on. Rectangles that leave the 320 by 200 screen must throw `FatalError`.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/fatal_error.h"
#include "picture_helpers.h"

namespace vorn::pictures {
namespace {

using testing::Graphics;
using testing::lit;
using testing::segment;

// A single pixel of colour `color` at (x, y).
void dot(GraphicsScreen& screen, int x, int y, int color) {
    // `Point` holds 16-bit coordinates, and braces refuse a narrowing `int`, hence the casts. A
    // line from a point to itself leaves one pixel.
    const Point at{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    screen.draw_line(at, at, color);
}

TEST(Sprite, CornersInEitherOrderGiveTheSameRectangle) {
    struct Case {
        int x1, y1, x2, y2;
        int width, height;
    };
    // Both corners belong to the rectangle, so 145 to 178 is 34 wide and 86 to 100 is 15 high.
    const Case cases[] = {
        {145, 100, 178, 86, 34, 15}, {178, 86, 145, 100, 34, 15}, {145, 86, 178, 100, 34, 15},
        {5, 5, 5, 5, 1, 1},          {0, 0, 319, 199, 320, 200},
    };
    Graphics g;
    dot(g.screen, 145, 86, 1);
    dot(g.screen, 178, 100, 2);
    for (const Case& c : cases) {
        const Sprite sprite = g.screen.capture_sprite(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(sprite.width(), c.width);
        EXPECT_EQ(sprite.height(), c.height);
        // The pen ends on the corner named first, even when that is not the top left one.
        EXPECT_EQ(g.screen.pen(),
                  (Point{static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1)}));
        // The two dots sit on the top left and bottom right of the 34 by 15 rectangle only, so the
        // other cases skip this check.
        if (c.width == 34) {
            EXPECT_EQ(sprite.pixel(0, 0), 1);
            EXPECT_EQ(sprite.pixel(33, 14), 2);
        }
    }
}

TEST(Sprite, CaptureOffTheScreenIsRefused) {
    Graphics g;
    // Each case has one coordinate just outside: -1, column 320 or row 200.
    for (auto [x1, y1, x2, y2] : {std::array{-1, 0, 5, 5}, std::array{0, 0, 320, 5},
                                  std::array{0, 200, 5, 5}, std::array{3, 3, 3, -1}}) {
        EXPECT_THROW(g.screen.capture_sprite(x1, y1, x2, y2), FatalError);
    }
}

TEST(Sprite, PutActionsCombineSpriteAndScreenPixels) {
    struct Case {
        PutAction action;
        int sprite, screen, result;
    };
    // Colours are two-bit numbers, so exclusive or of 2 and 3 gives 1, and an inverted copy of 1
    // gives 3 - 1 = 2.
    const Case cases[] = {
        {PutAction::exclusive_or, 3, 3, 0},  {PutAction::exclusive_or, 2, 3, 1},
        {PutAction::exclusive_or, 0, 2, 2},  {PutAction::bitwise_or, 1, 2, 3},
        {PutAction::bitwise_or, 0, 2, 2},    {PutAction::bitwise_and, 1, 3, 1},
        {PutAction::bitwise_and, 2, 1, 0},   {PutAction::copy, 0, 3, 0},
        {PutAction::copy, 2, 1, 2},          {PutAction::inverted_copy, 1, 0, 2},
        {PutAction::inverted_copy, 3, 2, 0}, {PutAction::inverted_copy, 0, 1, 3},
    };
    for (const Case& c : cases) {
        // A new screen for each case keeps earlier dots out of the result.
        Graphics g;
        dot(g.screen, 0, 0, c.sprite);
        const Sprite sprite = g.screen.capture_sprite(0, 0, 0, 0);
        dot(g.screen, 50, 60, c.screen);
        g.screen.place_sprite(sprite, 50, 60, c.action);
        EXPECT_EQ(g.screen.picture().pixel(50, 60), c.result)
            << static_cast<int>(c.action) << " " << c.sprite << " onto " << c.screen;
    }
}

TEST(Sprite, ExclusiveOrTwiceRestoresWhateverWasThere) {
    Graphics g;
    g.screen.draw_string("bm10,10 r20 d5 c2 l20 bm12,9 c1 d8");
    const Sprite sprite = g.screen.capture_sprite(10, 8, 30, 16);
    g.screen.draw_string("c3 bm100,100 r30 d10");
    const Picture before = g.screen.picture();
    g.screen.place_sprite(sprite, 95, 95);
    // The sprite covers columns 95 to 115 and overlaps the line on row 100. Without this check, a
    // placement that drew nothing would pass too.
    EXPECT_NE(g.screen.picture(), before);
    g.screen.place_sprite(sprite, 95, 95);
    EXPECT_EQ(g.screen.picture(), before);
    EXPECT_EQ(g.screen.pen(), (Point{95, 95}));
}

TEST(Sprite, PlacedBackOnItselfItClearsItsRectangle) {
    Graphics g;
    g.screen.draw_string("bm10,10 r20 d5 c2 l20 bm40,10 r5");
    // The rectangle spans columns 10 to 30 and rows 8 to 15, which takes in the whole first figure
    // but not the line starting at column 40. Its top left is (10, 8), where it must go back for
    // each pixel to cancel itself.
    const Sprite sprite = g.screen.capture_sprite(30, 15, 10, 8);
    g.screen.place_sprite(sprite, 10, 8);
    EXPECT_EQ(lit(g.screen.picture()), segment({40, 10}, {45, 10}));
}

TEST(Sprite, APlacementOffTheScreenIsRefusedAndDrawsNothing) {
    Graphics g;
    g.screen.draw_string("bm145,100 r33 bm145,86 r33");
    const Sprite sprite = g.screen.capture_sprite(145, 100, 178, 86);
    // The furthest places that still fit a 34 by 15 sprite: 320 - 34 = 286 and 200 - 15 = 185. One
    // step further is refused below.
    g.screen.place_sprite(sprite, 286, 0);
    g.screen.place_sprite(sprite, 0, 185);
    const Picture before = g.screen.picture();
    for (auto [x, y] : {std::pair{287, 0}, std::pair{0, 186}, std::pair{-1, 0}, std::pair{0, -1},
                        std::pair{2000000000, 0}}) {
        EXPECT_THROW(g.screen.place_sprite(sprite, x, y), FatalError) << x << "," << y;
        // The picture must be untouched after each throw, so the bounds have to be checked before
        // the first pixel is written.
        EXPECT_EQ(g.screen.picture(), before);
    }
}

TEST(Sprite, PlacingInModeZeroIsRefused) {
    Graphics g;
    // Captured before the mode changes, so that the placement alone is what throws.
    const Sprite sprite = g.screen.capture_sprite(0, 0, 3, 3);
    g.screen.set_screen_mode(0);
    EXPECT_THROW(g.screen.place_sprite(sprite, 0, 0), FatalError);
}

TEST(Sprite, KeepsColourNumbersNotColours) {
    Graphics g;
    g.screen.set_color(1, 2);
    g.screen.draw_string("c2 bm0,0 r3");
    const Sprite sprite = g.screen.capture_sprite(0, 0, 3, 0);
    // Clearing removes the source row and leaves zeros at the target, where exclusive or then
    // yields the sprite's own numbers.
    g.screen.clear();
    g.screen.set_color(0, 1);
    g.screen.place_sprite(sprite, 10, 10);
    // The pixels keep number 2 from the capture, although the colours were set differently then;
    // number 2 now shows as 5.
    EXPECT_EQ(lit(g.screen.picture(), 2), segment({10, 10}, {13, 10}));
    EXPECT_EQ(g.screen.picture().shown_color(2), 5);
}

}  // namespace
}  // namespace vorn::pictures
