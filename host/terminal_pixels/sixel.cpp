/*
 * Writes a rectangle of palette pixels as sixel text, in bands of up to six rows. The colours in
 * use are found and defined first, since the bands refer to them by number. Each band is then a
 * full-width fill in its commonest colour with the other colours painted over it, one pass for
 * each. A table with one entry per column is filled again for each band and read by these passes.
 */
#include "host/terminal_pixels/sixel.h"

#include <array>
#include <vector>

#include "host/common/pc_palette.h"

namespace vorn::host {

namespace {

constexpr int band_height = 6;
constexpr int colors = 16;

// A run of `count` sixels of value `bits` (0..63).
void append_run(std::string& out, int count, int bits) {
    // Sixel data characters start at '?': bits 0 give '?' and bits 63 give '~'.
    const char sixel = static_cast<char>('?' + bits);
    // A repeat such as "!4~" takes three characters, so it is shorter than the plain sixels only
    // from a count of four.
    if (count > 3) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// A colour in the percentages of sixel colour definitions.
int percent(std::uint8_t level) {
    // Adding 127, about half of 255, rounds to the nearest percent: level 170 gives 17127 / 255 =
    // 67.
    return (level * 100 + 127) / 255;
}

}  // namespace

std::string encode_sixel(const PixelImage& image, const Rect& region) {
    if (region.width <= 0 || region.height <= 0) return {};
    std::string out =
        "\x1bP0;1;0q\"1;1;" + std::to_string(region.width) + ';' + std::to_string(region.height);

    std::array<bool, colors> used{};
    for (int y = region.y; y < region.y + region.height; ++y)
        for (int x = region.x; x < region.x + region.width; ++x)
            used[image.at(x, y)] = true;
    for (int color = 0; color < colors; ++color) {
        if (!used[static_cast<std::size_t>(color)]) continue;
        const Rgb rgb = pc_palette[static_cast<std::size_t>(color)];
        out += '#' + std::to_string(color) + ";2;" + std::to_string(percent(rgb.r)) + ';' +
               std::to_string(percent(rgb.g)) + ';' + std::to_string(percent(rgb.b));
    }

    // The six bits of each column of a band, for each colour.
    std::vector<std::array<std::uint8_t, colors>> columns(static_cast<std::size_t>(region.width));
    for (int band = 0; band * band_height < region.height; ++band) {
        const int top = region.y + band * band_height;
        // The last band may be short: a region 8 high leaves 2 rows for its second band, whose
        // fill is then (1 << 2) - 1 = 3, so nothing is painted below the region.
        const int rows = std::min(band_height, region.y + region.height - top);
        std::array<int, colors> count{};
        for (int x = 0; x < region.width; ++x) {
            auto& bits = columns[static_cast<std::size_t>(x)];
            bits.fill(0);
            for (int row = 0; row < rows; ++row) {
                const std::uint8_t color = image.at(region.x + x, top + row);
                // Bit 0 is the top row of the band.
                bits[color] = static_cast<std::uint8_t>(bits[color] | (1 << row));
                ++count[color];
            }
        }
        if (band > 0) out += '-';
        // The commonest colour fills the band first; the others are painted over it.
        int fill = 0;
        for (int color = 1; color < colors; ++color)
            if (count[static_cast<std::size_t>(color)] > count[static_cast<std::size_t>(fill)])
                fill = color;
        out += '#' + std::to_string(fill);
        append_run(out, region.width, (1 << rows) - 1);
        for (int color = 0; color < colors; ++color) {
            // "$" goes back to the left edge of the same band, so this colour lands on top of the
            // fill; its zero bits leave what is there.
            if (color == fill || count[static_cast<std::size_t>(color)] == 0) continue;
            out += "$#" + std::to_string(color);
            // Runs of equal sixels; the blank run at the end of the line is left out.
            int run_bits = columns[0][static_cast<std::size_t>(color)];
            int run_length = 0;
            for (int x = 0; x < region.width; ++x) {
                const int bits =
                    columns[static_cast<std::size_t>(x)][static_cast<std::size_t>(color)];
                if (bits != run_bits) {
                    append_run(out, run_length, run_bits);
                    run_bits = bits;
                    run_length = 0;
                }
                ++run_length;
            }
            if (run_bits != 0) append_run(out, run_length, run_bits);
        }
    }
    out += "\x1b\\";
    return out;
}

}  // namespace vorn::host
