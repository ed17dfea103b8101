#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "host/frame/frame.h"
#include "pictures/font.h"
#include "tests/headless_game.h"

namespace vorn::window_testing {

using host::Frame;
using host::Rgb;

using testing_support::screen_after;

// The colour the screen model gives pixel (x, y) of a text screen: the glyph's bit picks the
// cell's foreground or background; a blinking cell in the off phase shows no glyph, and the
// cursor mark lights the two lowest pixel rows of its cell in the foreground colour.
inline Rgb text_pixel(const console::TextScreen& text, int x, int y, host::BlinkPhase phase) {
    const int row = y / 8 + 1;
    const int column = x / 8 + 1;
    const console::TextCell cell = text.cell(row, column);
    const bool bit = (pictures::glyph_rows(cell.character)[static_cast<std::size_t>(y % 8)] &
                      (0x80 >> (x % 8))) != 0;
    const bool glyph = bit && (!console::blinks(cell.attribute) || phase.characters);
    const bool cursor = text.cursor_shown() && row == text.cursor_row() &&
                        column == text.cursor_column() && y % 8 >= 6;
    const int color = glyph || cursor ? console::foreground_of(cell.attribute)
                                      : console::background_of(cell.attribute);
    return host::pc_palette[static_cast<std::size_t>(color)];
}

inline Frame expected_text_frame(const console::TextScreen& text, host::BlinkPhase phase) {
    Frame frame{text.width() * 8, 200, {}};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.pixels.push_back(text_pixel(text, x, y, phase));
    return frame;
}

inline Frame expected_picture_frame(const pictures::Picture& picture) {
    Frame frame{pictures::Picture::width, pictures::Picture::height, {}};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.pixels.push_back(host::pc_palette[static_cast<std::size_t>(
                picture.shown_color(picture.pixel(x, y)))]);
    return frame;
}

// The first pixel where two frames of the same size differ, as "x,y", or empty.
inline std::string first_difference(const Frame& a, const Frame& b) {
    if (a.width != b.width || a.height != b.height)
        return "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.at(x, y) == b.at(x, y))) return std::to_string(x) + "," + std::to_string(y);
    return {};
}

inline std::optional<Frame> read_ppm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Frame frame;
    int depth = 0;
    if (!(in >> magic >> frame.width >> frame.height >> depth) || magic != "P6" || depth != 255)
        return std::nullopt;
    in.get();
    frame.pixels.resize(static_cast<std::size_t>(frame.width * frame.height));
    in.read(reinterpret_cast<char*>(frame.pixels.data()),
            static_cast<std::streamsize>(frame.pixels.size() * sizeof(Rgb)));
    if (!in) return std::nullopt;
    return frame;
}

// `image` shrunk back to `width` x `height` when it is that frame enlarged by whole numbers, each
// pixel a uniform block; nothing otherwise.
inline std::optional<Frame> shrink(const Frame& image, int width, int height) {
    if (image.width % width != 0 || image.height % height != 0) return std::nullopt;
    const int sx = image.width / width;
    const int sy = image.height / height;
    Frame frame{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb pixel = image.at(x * sx, y * sy);
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx)
                    if (!(image.at(x * sx + dx, y * sy + dy) == pixel)) return std::nullopt;
            frame.pixels.push_back(pixel);
        }
    }
    return frame;
}

}  // namespace vorn::window_testing
