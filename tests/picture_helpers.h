#pragma once

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "console/text_screen.h"
#include "pictures/graphics_screen.h"

namespace vorn::pictures::testing {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

// A graphics screen in mode 1 on its own text screen.
struct Graphics {
    console::TextScreen text;
    GraphicsScreen screen{text};
    Graphics() { screen.set_screen_mode(1); }
};

// The colour shown for the strongest colour number among the 4 x 4 pixels from (x0, y0): what a
// half of a cell shows of the picture at 80 x 25.
inline int strongest_in_square(const Picture& picture, int x0, int y0) {
    int strongest = 0;
    for (int y = y0; y < y0 + 4; ++y)
        for (int x = x0; x < x0 + 4; ++x)
            strongest = std::max(strongest, picture.pixel(x, y));
    return picture.shown_color(strongest);
}

// The pixels of `picture` that hold `color`, or any colour but 0 when `color` is 0.
inline PixelSet lit(const Picture& picture, int color = 0) {
    PixelSet pixels;
    for (int y = 0; y < Picture::height; ++y)
        for (int x = 0; x < Picture::width; ++x)
            if (color == 0 ? picture.pixel(x, y) != 0 : picture.pixel(x, y) == color)
                pixels.insert({x, y});
    return pixels;
}

// The pixels of a horizontal, vertical or 45-degree segment, both ends included.
inline PixelSet segment(Pixel from, Pixel to) {
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    const int sx = sign(to.first - from.first);
    const int sy = sign(to.second - from.second);
    const int n = std::max(std::abs(to.first - from.first), std::abs(to.second - from.second));
    PixelSet pixels;
    for (int k = 0; k <= n; ++k)
        pixels.insert({from.first + k * sx, from.second + k * sy});
    return pixels;
}

// The pixels of a pen path through straight segments.
inline PixelSet path(const std::vector<Pixel>& points) {
    PixelSet pixels;
    for (std::size_t i = 1; i < points.size(); ++i)
        pixels.merge(segment(points[i - 1], points[i]));
    return pixels;
}

// One quarter of an outline as the horizontal offsets of each row (vertical offset 0 first),
// mirrored about the centre.
inline PixelSet mirrored(Pixel centre, const std::vector<std::vector<int>>& quarter) {
    PixelSet pixels;
    for (std::size_t dy = 0; dy < quarter.size(); ++dy) {
        for (int dx : quarter[dy]) {
            for (int sx : {1, -1})
                for (int sy : {1, -1})
                    pixels.insert(
                        {centre.first + sx * dx, centre.second + sy * static_cast<int>(dy)});
        }
    }
    return pixels;
}

inline PixelSet shifted(const PixelSet& pixels, int dx, int dy) {
    PixelSet moved;
    for (auto [x, y] : pixels)
        moved.insert({x + dx, y + dy});
    return moved;
}

// The pen paths of the title's drawing strings, and its two outlines.
inline const std::vector<Pixel> flyer_outline_path = {{145, 100}, {175, 100}, {179, 96}, {175, 92},
                                                      {171, 92},  {169, 90},  {167, 92}, {153, 92},
                                                      {147, 86},  {145, 86},  {145, 100}};
inline const std::vector<Pixel> flyer_stripe_path = {{165, 96}, {160, 96}};
inline const std::vector<Pixel> falling_outline_path = {{165, 115}, {170, 110}, {173, 110},
                                                        {178, 115}, {169, 124}, {169, 126},
                                                        {174, 126}, {174, 124}, {165, 115}};
inline const std::vector<Pixel> landscape_path = {
    {0, 170},   {35, 170},  {45, 160},  {55, 170},  {60, 165},  {100, 165}, {110, 155}, {120, 155},
    {120, 157}, {125, 162}, {155, 162}, {165, 172}, {180, 172}, {190, 162}, {220, 162}, {220, 157},
    {230, 147}, {250, 167}, {300, 167}, {310, 157}, {310, 197}, {0, 197},   {0, 170}};
inline const std::vector<std::vector<int>> radius_2_quarter = {{2}, {2}, {0, 1}};
inline const std::vector<std::vector<int>> radius_10_quarter = {
    {10}, {10}, {10}, {9}, {9}, {8}, {6, 7}, {4, 5}, {0, 1, 2, 3}};

}  // namespace vorn::pictures::testing
