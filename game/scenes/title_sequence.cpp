#include <array>
#include <string_view>

#include "game/scenes/scenes.h"

namespace vorn::game::scenes {

namespace {

constexpr std::string_view flyer_outline = "bm145,100 r30 e4 h4 l4 h2 g2 l14 h6 l2 d14";
constexpr std::string_view flyer_stripe = "bm165,96 l5";
constexpr std::string_view falling_outline = "bm165,115 e5 r3 f5 g9 d2 r5 u2 h9";
constexpr std::string_view landscape =
    "bm0,170 r35 e10 f10 e5 r40 e10 r10 d2 f5 r30 f10 r15 e10 r30 u5 e10 f20 r50 e10 d40 l310 "
    "u27";

// The flyer crosses near the top; it drops the ring, and then the falling shape, at x 119.
constexpr int flyer_row = 36;
constexpr int drop_x = 119;

enum class Other { none, ring, falling };

struct Frame {
    int flyer_x;
    Other other;
    int other_y;
};

// clang-format off
constexpr std::array<Frame, 17> frames = {{
    {17, Other::none, 0},       {34, Other::none, 0},       {51, Other::none, 0},
    {68, Other::none, 0},       {85, Other::none, 0},       {102, Other::none, 0},
    {119, Other::none, 0},      {129, Other::ring, 50},     {136, Other::falling, 70},
    {153, Other::falling, 80},  {170, Other::falling, 90},  {187, Other::falling, 100},
    {204, Other::falling, 110}, {221, Other::falling, 120}, {238, Other::falling, 130},
    {255, Other::falling, 140}, {272, Other::falling, 150},
}};
// clang-format on

}  // namespace

void TitleSequence(Game& game) {
    pictures::GraphicsScreen& g = game.graphics;
    g.set_screen_mode(1);
    g.set_color(1, 2);
    print_at(game, 8, 13, "Tarnvolde Productions");
    g.draw_string(flyer_outline);
    g.draw_string(flyer_stripe);
    g.draw_string(falling_outline);
    g.circle(150, 120, 2, 2);
    print_at(game, 20, 6, "Brings You Another Cool Game");
    // The flyer's rectangle stops one column short of its tip at (179, 96): the tip stays behind.
    const pictures::Sprite flyer = g.capture_sprite(145, 100, 178, 86);
    const pictures::Sprite falling = g.capture_sprite(165, 126, 178, 110);
    const pictures::Sprite ring = g.capture_sprite(148, 122, 152, 118);
    pause(game, 10000);

    g.clear();
    g.circle(200, 15, 10);
    g.draw_string(landscape);
    for (const Frame& frame : frames) {
        // Placing the same sprites again at the same points removes them.
        for (int twice = 0; twice < 2; ++twice) {
            g.place_sprite(flyer, frame.flyer_x, flyer_row);
            if (frame.other == Other::ring) g.place_sprite(ring, drop_x, frame.other_y);
            if (frame.other == Other::falling) g.place_sprite(falling, drop_x, frame.other_y);
            if (twice == 0) pause(game, 600);
        }
    }
    pause(game, 1000);

    g.set_screen_mode(0);
    game.screen.set_width(80);
}

}  // namespace vorn::game::scenes
