/*
 * Draws on the mode 1 picture beside the text screen it shares. Text reaches the picture through
 * callbacks: the constructor registers the object with the text screen, and its cell, clear and
 * scroll notices become picture changes while mode 1 is on. Drawing calls refuse mode 0 before
 * they touch any state, then work out their pixels and hand them to plot, which passes them on
 * unchecked. So each algorithm keeps its own coordinates on the screen: lines are clipped first,
 * circles and fills test each pixel, and sprites are checked as a whole rectangle.
 */
#include "pictures/graphics_screen.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"

namespace vorn::pictures {

namespace {

constexpr int x_max = Picture::width - 1;
constexpr int y_max = Picture::height - 1;

bool on_screen(long long x, long long y) {
    return x >= 0 && x <= x_max && y >= 0 && y <= y_max;
}

std::string call_text(std::string_view name, std::initializer_list<long long> arguments) {
    std::string text(name);
    text += '(';
    const char* separator = "";
    for (long long argument : arguments) {
        text += separator;
        text += std::to_string(argument);
        separator = ", ";
    }
    return text + ')';
}

// Region codes of Cohen-Sutherland clipping.
constexpr int outside_left = 1;
constexpr int outside_right = 2;
constexpr int outside_top = 4;
constexpr int outside_bottom = 8;

// A corner region sets two bits: (-5, 210) is left of and below the screen, so its code is 1 | 8 =
// 9. Zero means on the screen, edges included.
int region(float x, float y) {
    int code = 0;
    if (x < 0.0F) code |= outside_left;
    if (x > static_cast<float>(x_max)) code |= outside_right;
    if (y < 0.0F) code |= outside_top;
    if (y > static_cast<float>(y_max)) code |= outside_bottom;
    return code;
}

struct FloatPoint {
    float x, y;
};

// Cuts the segment to the screen; false when none of it lies on the screen.
bool clip(FloatPoint& a, FloatPoint& b) {
    int code_a = region(a.x, a.y);
    int code_b = region(b.x, b.y);
    // Each pass moves one outside end onto an edge and works out its code again, until both ends
    // are inside or both lie beyond the same edge. For (-10, 0) to (10, 20) the first end becomes
    // (0, 10) and the result is true.
    for (;;) {
        if ((code_a | code_b) == 0) return true;
        if ((code_a & code_b) != 0) return false;
        const int out = code_a != 0 ? code_a : code_b;
        FloatPoint cut{};
        // The divisor can't be zero: the ends share no outside bit here, so when one lies above
        // the screen the other doesn't, and their y values differ. The other edges follow the same
        // argument.
        if ((out & outside_top) != 0) {
            cut = {a.x + (b.x - a.x) * (0.0F - a.y) / (b.y - a.y), 0.0F};
        } else if ((out & outside_bottom) != 0) {
            const auto edge = static_cast<float>(y_max);
            cut = {a.x + (b.x - a.x) * (edge - a.y) / (b.y - a.y), edge};
        } else if ((out & outside_right) != 0) {
            const auto edge = static_cast<float>(x_max);
            cut = {edge, a.y + (b.y - a.y) * (edge - a.x) / (b.x - a.x)};
        } else {
            cut = {0.0F, a.y + (b.y - a.y) * (0.0F - a.x) / (b.x - a.x)};
        }
        if (out == code_a) {
            a = cut;
            code_a = region(a.x, a.y);
        } else {
            b = cut;
            code_b = region(b.x, b.y);
        }
    }
}

int nearest(float value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

// The text screen is held by reference and called again in the destructor, so it must outlive this
// object.
GraphicsScreen::GraphicsScreen(console::TextScreen& text) : text_(text) {
    text_.set_observer(this);
}

GraphicsScreen::~GraphicsScreen() {
    text_.set_observer(nullptr);
}

void GraphicsScreen::set_screen_mode(int mode, vorn::SourceLocation where) {
    require(mode == 0 || mode == 1, call_text("set_screen_mode", {mode}).c_str(), where);
    if (mode == 1) {
        // Asking for mode 1 again keeps the picture and its colours; only the values set below
        // this block are reset.
        if (mode_ != 1) {
            // Set before the text screen is cleared, because screen_cleared ignores notices
            // outside mode 1 and is what blanks the pixels here.
            mode_ = 1;
            // The display's own colours until the first set_color: black, palette 1.
            picture_.set_colors(0, 1);
            fresh_text_screen();
        }
        pen_ = centre;
        draw_color_ = 3;
        text_color_ = 3;
    } else if (mode_ != 0) {
        mode_ = 0;
        // With mode_ already 0 the clear notice is ignored, so the picture is cleared directly.
        picture_.clear();
        fresh_text_screen();
    }
}

void GraphicsScreen::set_color(int background, int palette, vorn::SourceLocation where) {
    if (mode_ == 0) {
        text_.set_color(background, palette, where);
        return;
    }
    // Values are masked, not refused: background 18 becomes 2 and palette 3 becomes 1.
    picture_.set_colors(background & 0x0F, palette & 1);
}

void GraphicsScreen::set_color(int background, int palette, int text_color,
                               vorn::SourceLocation where) {
    require_graphics(call_text("set_color", {background, palette, text_color}), where);
    picture_.set_colors(background & 0x0F, palette & 1);
    text_color_ = text_color & 3;
}

void GraphicsScreen::clear() {
    text_.clear();
}

void GraphicsScreen::circle(int x, int y, int radius, int color, vorn::SourceLocation where) {
    require_graphics(call_text("circle", {x, y, radius, color}), where);
    pen_ = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    color &= 3;
    if (radius < 0) return;

    // The vertical radius is scaled by the aspect, rounded to nearest with halves to even.
    int rx = radius;
    int ry = static_cast<int>(std::nearbyint(static_cast<float>(radius) * aspect));
    // A zero would be a divisor in p and q below. Raised to 1, radius 0 draws the four pixels next
    // to the centre.
    if (rx == 0) rx = 1;
    if (ry == 0) ry = 1;

    // Traced in the ranges of 32-bit integers; a circle whose terms do not fit is not drawn.
    constexpr long long limit = std::numeric_limits<std::int32_t>::max();
    const long long m = std::max(rx, ry);
    const long long a = 100 * m * m;
    // The largest radius drawn is 4634, where a is 2147395600. Beyond it the pen has still moved.
    if (a > limit) return;
    const long long p = a / rx / rx;
    const long long q = a / ry / ry;
    if (q * ry > limit || q * ry * ry > limit) return;
    // The ellipse is p*x*x + q*y*y = a. At (px, py), e is the left side minus a, s is 2*p*px and u
    // is 2*q*py, all kept current by additions. Radius 6 gives rx 6, ry 5, a 3600, p 100 and q
    // 144, so e starts at 0 and u at 1440.
    long long e = q * ry * ry - a;
    long long u = 2 * q * ry;
    long long s = 0;
    long long px = 0;
    long long py = ry;

    const auto plot_quarters = [&] {
        for (const long long sx : {px, -px}) {
            for (const long long sy : {py, -py}) {
                if (on_screen(x + sx, y + sy))
                    plot(static_cast<int>(x + sx), static_cast<int>(y + sy), color);
            }
        }
    };
    // The flat part: x advances on each pass, and y drops when the error after the x step is at
    // least half of what the drop takes off. For radius 6, px = 2 has e = 400, t1 = 500 and t2 =
    // 1296; 1800 >= 1296, so the next point is (3, 4) with e = -396.
    do {
        plot_quarters();
        const long long t1 = s + p;
        const long long t2 = u - q;
        if (2 * e + 2 * t1 >= t2) {
            --py;
            e -= t2;
            u = t2 - q;
        }
        ++px;
        e += t1;
        s = t1 + p;
    } while (s < u);
    // The steep part begins at the point the first loop reached but hasn't drawn. Now y drops on
    // each pass and x moves only when the error allows it; the loop ends after row py = 0 is
    // drawn.
    do {
        plot_quarters();
        const long long t1 = s + p;
        const long long t2 = u - q;
        if (t1 / 2 + e <= t2) {
            ++px;
            e += t1;
            s = t1 + p;
        }
        --py;
        e -= t2;
        u = t2 - q;
    } while (py >= 0);
}

void GraphicsScreen::draw_line(Point from, Point to, int color, vorn::SourceLocation where) {
    const std::string operation = call_text("draw_line", {from.x, from.y, to.x, to.y, color});
    require_graphics(operation, where);
    // Unlike circle, a colour outside 0..3 is an error here, and the pen stays where it was.
    require(color >= 0 && color <= 3, operation.c_str(), where);
    line(from.x, from.y, to.x, to.y, color);
}

Sprite GraphicsScreen::capture_sprite(int x1, int y1, int x2, int y2, vorn::SourceLocation where) {
    const std::string operation = call_text("capture_sprite", {x1, y1, x2, y2});
    require_graphics(operation, where);
    // Moved before the corners are checked, so a call refused for its range still leaves the pen
    // at (x1, y1).
    pen_ = {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)};
    require(on_screen(x1, y1) && on_screen(x2, y2), operation.c_str(), where);
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int width = std::max(x1, x2) - left + 1;
    const int height = std::max(y1, y2) - top + 1;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width * height));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            pixels.push_back(static_cast<std::uint8_t>(picture_.pixel(left + c, top + r)));
    return Sprite(width, height, std::move(pixels));
}

void GraphicsScreen::place_sprite(const Sprite& sprite, int x, int y, PutAction action,
                                  vorn::SourceLocation where) {
    const std::string operation = call_text("place_sprite", {x, y});
    require_graphics(operation, where);
    pen_ = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    // Added in long long, so an x near the top of int can't overflow before the check. A sprite 8
    // wide fits up to x = 312, where right is 319.
    const long long right = static_cast<long long>(x) + sprite.width() - 1;
    const long long bottom = static_cast<long long>(y) + sprite.height() - 1;
    require(on_screen(x, y) && on_screen(right, bottom), operation.c_str(), where);
    for (int r = 0; r < sprite.height(); ++r) {
        for (int c = 0; c < sprite.width(); ++c) {
            const int p = sprite.pixel(c, r);
            const int s = picture_.pixel(x + c, y + r);
            int result = 0;
            switch (action) {
                case PutAction::exclusive_or:
                    result = s ^ p;
                    break;
                case PutAction::bitwise_or:
                    result = s | p;
                    break;
                case PutAction::bitwise_and:
                    result = s & p;
                    break;
                case PutAction::copy:
                    result = p;
                    break;
                case PutAction::inverted_copy:
                    // The mask drops the high bits that ~ sets: for p = 1, ~p is -2, and -2 & 3 is
                    // 2.
                    result = ~p & 3;
                    break;
            }
            plot(x + c, y + r, result);
        }
    }
}

void GraphicsScreen::cell_written(int row, int column, console::TextCell cell) {
    // The grid has 40 columns; an 80-column text screen has no pixels to show.
    if (mode_ != 1 || column > Picture::columns) return;
    // Only the character is taken from the cell; text_color_ at this moment gives its colour
    // number, so changing it later leaves drawn text alone.
    picture_.print_cell(row, column, cell.character, text_color_);
}

void GraphicsScreen::screen_cleared() {
    if (mode_ != 1) return;
    picture_.clear();
    pen_ = centre;
}

void GraphicsScreen::window_scrolled() {
    if (mode_ == 1) picture_.scroll_text_window();
}

void GraphicsScreen::require_graphics(std::string_view operation,
                                      vorn::SourceLocation where) const {
    if (mode_ != 1) throw FatalError(std::string(operation), where);
}

void GraphicsScreen::line(int x0, int y0, int x1, int y1, int color) {
    if (!on_screen(x0, y0) || !on_screen(x1, y1)) {
        FloatPoint a{static_cast<float>(x0), static_cast<float>(y0)};
        FloatPoint b{static_cast<float>(x1), static_cast<float>(y1)};
        if (!clip(a, b)) return;
        x0 = nearest(a.x);
        y0 = nearest(a.y);
        x1 = nearest(b.x);
        y1 = nearest(b.y);
    }
    // Traced from the end with the smaller x.
    if (x1 < x0) {
        // From here x never decreases, and a line between two on-screen ends covers the same
        // pixels whichever end is given first.
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int dx = x1 - x0;
    const int dy = std::abs(y1 - y0);
    const int sy = y1 < y0 ? -1 : 1;
    const bool x_major = dx >= dy;
    const int major = x_major ? dx : dy;
    const int minor = x_major ? dy : dx;
    // The error gains 2 * minor per pixel and loses 2 * major whenever the minor axis steps. From
    // (0, 0) to (4, 2) it starts at 0, and the pixels are (0, 0), (1, 1), (2, 1), (3, 2) and (4,
    // 2).
    int error = 2 * minor - major;
    int x = x0, y = y0;
    for (int k = 0; k <= major; ++k) {
        plot(x, y, color);
        if (error >= 0) {
            if (x_major) {
                y += sy;
            } else {
                ++x;
            }
            error -= 2 * major;
        }
        error += 2 * minor;
        if (x_major) {
            ++x;
        } else {
            y += sy;
        }
    }
}

void GraphicsScreen::plot(int x, int y, int color) {
    picture_.set_pixel(x, y, color);
}

void GraphicsScreen::fill(Point start, int color, int border) {
    if (!on_screen(start.x, start.y) || picture_.pixel(start.x, start.y) == border) return;
    // Only border stops the fill, so without this record a pixel painted in another colour would
    // be visited again and again and the loop would not end.
    std::vector<bool> seen(static_cast<std::size_t>(Picture::width * Picture::height));
    std::vector<std::pair<int, int>> pending = {{start.x, start.y}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        // Neighbours are pushed unchecked, so this must come before the index: x = 320 would name
        // the first pixel of the next row.
        if (!on_screen(x, y)) continue;
        const auto index = static_cast<std::size_t>(y * Picture::width + x);
        if (seen[index] || picture_.pixel(x, y) == border) continue;
        seen[index] = true;
        plot(x, y, color);
        pending.insert(pending.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
}

void GraphicsScreen::fresh_text_screen() {
    text_.set_width(Picture::columns);
    text_.set_color(7, 0);
    text_.clear();
}

}  // namespace vorn::pictures
