/*
 * Turns the bytes sent to a terminal back into pixels, so that tests compare pictures and not
 * escape sequences. A byte stream goes into the canvas, which splits it into sequences, hands
 * sixel strings and kitty commands to their decoders, and applies the results at its cursor. Sixel
 * pixels are written into the canvas's own pixels, while kitty images are kept apart by id and
 * looked up first when a pixel is asked for. The cursor, the saved cursor and the pictures last
 * from one feed to the next, but a sequence must arrive whole within one. The last function
 * compares the canvas with a picture rendered afresh.
 */
#pragma once

// Readers of what the terminal host sends for pictures: sixel images, kitty graphics commands,
// and a terminal screen of pixels that they are drawn on. Each throws std::runtime_error on
// anything it does not understand, so a test fails on output a terminal could misread.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "host/common/pc_palette.h"
#include "host/terminal_input/terminal_answers.h"
#include "host/terminal_pixels/pixel_image.h"
#include "pictures/picture.h"

namespace vorn::host::test_images {

// An image as the terminal would show it; an unpainted pixel is nullopt.
struct DecodedImage {
    int width = 0;
    int height = 0;
    // Row by row from the top left, width * height entries.
    std::vector<std::optional<Rgb>> pixels;

    const std::optional<Rgb>& at(int x, int y) const {
        // Neither coordinate is checked, so callers must stay inside the image.
        return pixels[static_cast<std::size_t>(y * width + x)];
    }
};

// Reads decimal digits from `at` and leaves `at` on the first byte that is not one: "12;7" read
// from 0 gives 12 and leaves `at` at 2, on the semicolon. At least one digit must be there, so an
// omitted number is an error and not a zero.
inline int read_number(std::string_view text, std::size_t& at) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        throw std::runtime_error("a number expected at " + std::to_string(at));
    int value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    return value;
}

// One sixel image, from ESC P to ESC \ inclusive. It must give its size in raster attributes
// and paint only inside it.
inline DecodedImage decode_sixel(std::string_view sixel) {
    if (sixel.substr(0, 2) != "\x1bP" || sixel.size() < 4 ||
        sixel.substr(sixel.size() - 2) != "\x1b\\")
        throw std::runtime_error("not a DCS string");
    const std::string_view body = sixel.substr(2, sixel.size() - 4);
    const std::size_t q = body.find('q');
    if (q == std::string_view::npos) throw std::runtime_error("no sixel introducer");
    if (body.substr(0, q) != "0;1;0") throw std::runtime_error("unexpected sixel parameters");
    std::size_t at = q + 1;
    if (at >= body.size() || body[at] != '"') throw std::runtime_error("no raster attributes");
    ++at;
    // The pixel aspect ratio comes first, then width and height, as in "1;1;640;400. The reads
    // advance `at` as the condition is evaluated from left to right, so their order matters.
    if (read_number(body, at) != 1 || body[at++] != ';' || read_number(body, at) != 1 ||
        body[at++] != ';')
        throw std::runtime_error("pixels are not square");
    DecodedImage image;
    image.width = read_number(body, at);
    if (body[at++] != ';') throw std::runtime_error("raster height missing");
    image.height = read_number(body, at);
    // Starts wholly unpainted, so a gap in the sixel data can be told from a pixel painted black.
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height), std::nullopt);

    std::map<int, Rgb> registers;
    std::optional<Rgb> color;
    // `x` is a pixel column; `band` counts strips six pixels high, the height of one sixel.
    int x = 0, band = 0;
    // Draws one sixel `count` times, moving right by one pixel each time. The lowest bit is the
    // top row: in band 2, bit 3 paints y = 2 * 6 + 3 = 15. Clear bits leave what an earlier colour
    // painted, and an empty sixel may move past the right edge, since only set bits are checked.
    // With a height of 400, band 66 begins at y = 396, so just its upper four bits may be set.
    const auto paint = [&](int bits, int count) {
        if (!color && bits != 0) throw std::runtime_error("painting before a colour is chosen");
        for (int k = 0; k < count; ++k, ++x) {
            for (int row = 0; row < 6; ++row) {
                if ((bits & (1 << row)) == 0) continue;
                const int y = band * 6 + row;
                if (x >= image.width || y >= image.height)
                    throw std::runtime_error("painting outside the raster");
                image.pixels[static_cast<std::size_t>(y * image.width + x)] = color;
            }
        }
    };
    while (at < body.size()) {
        const char c = body[at++];
        if (c == '#') {
            // "#5" selects register 5; "#5;2;100;0;0" defines it first and then selects it as
            // well.
            const int number = read_number(body, at);
            if (at < body.size() && body[at] == ';') {
                ++at;
                if (read_number(body, at) != 2) throw std::runtime_error("not an RGB colour");
                std::array<int, 3> level{};
                for (int& l : level) {
                    if (body[at++] != ';') throw std::runtime_error("colour level missing");
                    l = read_number(body, at);
                    if (l > 100) throw std::runtime_error("colour level above 100");
                }
                // Turns percent into 0 to 255, rounded to the nearest: 33 gives (8415 + 50) / 100
                // = 84, and 100 gives 255.
                const auto byte = [](int percent) {
                    return static_cast<std::uint8_t>((percent * 255 + 50) / 100);
                };
                registers[number] = {byte(level[0]), byte(level[1]), byte(level[2])};
            }
            const auto found = registers.find(number);
            if (found == registers.end()) throw std::runtime_error("undefined colour register");
            // Pixels take the colour itself and not the register's number, so defining the
            // register again later leaves them as they are.
            color = found->second;
        } else if (c == '!') {
            const int count = read_number(body, at);
            if (at >= body.size() || body[at] < '?' || body[at] > '~')
                throw std::runtime_error("repeat without a sixel");
            // '?' stands for no bits and '~' for all six, so taking '?' away gives a value from 0
            // to 63.
            paint(body[at++] - '?', count);
        } else if (c >= '?' && c <= '~') {
            paint(c - '?', 1);
        } else if (c == '$') {
            // Back to the left edge of the same band, so that another colour can be laid over it.
            x = 0;
        } else if (c == '-') {
            x = 0;
            ++band;
        } else {
            throw std::runtime_error(std::string("unexpected sixel byte ") + c);
        }
    }
    return image;
}

inline std::vector<std::uint8_t> decode_base64(std::string_view text) {
    static constexpr std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Padding is required, so the loop below can take four characters at a time without checking
    // for the end.
    if (text.size() % 4 != 0) throw std::runtime_error("base64 of a length not a multiple of 4");
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padding shifts as well, which keeps the bytes in their places: "TWE=" gives 19, 22,
            // 4 and an empty six bits, whose top two bytes are "Ma".
            group <<= 6;
            if (text[i + k] == '=') {
                ++padding;
                continue;
            }
            const std::size_t digit = digits.find(text[i + k]);
            // Once a '=' has been seen, nothing but '=' may follow in the group.
            if (digit == std::string_view::npos || padding > 0)
                throw std::runtime_error("not base64");
            group |= static_cast<std::uint32_t>(digit);
        }
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        // One '=' means two bytes in the group, two mean one byte.
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(group));
    }
    return out;
}

// One kitty graphics command: its keys and its image, when it sends one.
struct KittyCommand {
    std::map<std::string, std::string> keys;
    std::optional<DecodedImage> image;
};

// The commands of a run of kitty graphics sequences (ESC _ G ... ESC \), chunks joined.
inline std::vector<KittyCommand> decode_kitty(std::string_view bytes) {
    std::vector<KittyCommand> commands;
    // The base64 text of the current command, gathered over its chunks; `more` says whether the
    // next sequence continues it.
    std::string payload;
    bool more = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.substr(at, 3) != "\x1b_G") throw std::runtime_error("not a kitty command");
        const std::size_t end = bytes.find("\x1b\\", at);
        if (end == std::string_view::npos) throw std::runtime_error("unended kitty command");
        const std::string_view body = bytes.substr(at + 3, end - at - 3);
        at = end + 2;
        const std::size_t semicolon = body.find(';');
        // Without a semicolon the position is npos, and substr then takes the whole body as keys.
        const std::string_view control = body.substr(0, semicolon);
        std::map<std::string, std::string> keys;
        // `k` may equal the size so that an empty key list or a trailing comma yields an empty
        // pair, which is refused. For "a=d,d=I" `k` goes 0, 4, 8, and 8 is past the size of 7.
        for (std::size_t k = 0; k <= control.size();) {
            const std::size_t comma = std::min(control.find(',', k), control.size());
            const std::string_view pair = control.substr(k, comma - k);
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos) throw std::runtime_error("a key without value");
            keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
            k = comma + 1;
        }
        if (more) {
            if (keys.size() != 1 || keys.count("m") == 0)
                throw std::runtime_error("a later chunk carries more than m");
        } else {
            // The command keeps its first chunk's keys; those of later chunks serve just to tell
            // whether more follows.
            commands.push_back({keys, std::nullopt});
            payload.clear();
        }
        if (semicolon != std::string_view::npos) payload += body.substr(semicolon + 1);
        more = keys.count("m") != 0 && keys["m"] == "1";
        if (more) {
            // What follows the semicolon is measured here, that is, this chunk's base64 and not
            // its decoded bytes.
            if (body.size() - semicolon - 1 != 4096)
                throw std::runtime_error("a chunk that is not the last is not 4096 long");
            continue;
        }
        // Reached once the last chunk is in, so `payload` is complete.
        KittyCommand& command = commands.back();
        // A command that sends no picture, such as a delete, is left with an empty `image`.
        if (command.keys["a"] != "T") continue;
        if (command.keys["f"] != "24" || command.keys["o"] != "z")
            throw std::runtime_error("not zlib-compressed RGB");
        const std::vector<std::uint8_t> packed = decode_base64(payload);
        DecodedImage image;
        image.width = std::stoi(command.keys.at("s"));
        image.height = std::stoi(command.keys.at("v"));
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width * image.height * 3));
        // Goes in as the room available and comes out as the bytes unpacked. Too much data makes
        // uncompress fail, but too little still returns Z_OK, hence the second comparison.
        uLongf size = static_cast<uLongf>(rgb.size());
        if (uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())) !=
                Z_OK ||
            size != rgb.size())
            throw std::runtime_error("the payload does not unpack to the image's size");
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            image.pixels.push_back(Rgb{rgb[i], rgb[i + 1], rgb[i + 2]});
        command.image = std::move(image);
    }
    if (more) throw std::runtime_error("the last chunk says more follows");
    return commands;
}

// A terminal's cells as pixels. It reads what the pixel presenter sends: the cursor saved,
// moved (CSI row;column H) and restored, colours reset (CSI 0 m), characters erased (CSI n X),
// lines inserted (CSI n L, moving the rows below down with what is drawn on them), sixel images
// drawn at the cursor, and kitty images shown, replaced and deleted by id, drawn over the cells
// without moving the cursor. A sixel image that reaches the last row, where a terminal would
// scroll, is an error.
class TerminalCanvas {
  public:
    // Holds one entry per pixel, not per character, and starts blank: 25 rows of 80 columns with
    // cells 8 by 16 make 400 * 640 = 256000 entries.
    TerminalCanvas(int rows, int columns, PixelSize cell)
        : rows_(rows),
          columns_(columns),
          cell_(cell),
          cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cell.height) *
                 static_cast<std::size_t>(columns) * static_cast<std::size_t>(cell.width)) {}

    // Applies the sequences in order. Plain text is refused, as is a sequence cut off at the end
    // of `bytes`; what came before the offending byte has already taken effect by then.
    void feed(std::string_view bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            // The literal is split because a hex escape takes in the hex digits after it: "\x1b7"
            // would be read as one character.
            if (bytes.substr(at, 2) ==
                "\x1b"
                "7") {
                saved_ = {row_, column_};
                at += 2;
            } else if (bytes.substr(at, 2) ==
                       "\x1b"
                       "8") {
                // A cursor saved while unknown is unknown again after this.
                std::tie(row_, column_) = saved_;
                at += 2;
            } else if (bytes.substr(at, 2) == "\x1bP") {
                const std::size_t end = bytes.find("\x1b\\", at);
                if (end == std::string_view::npos) throw std::runtime_error("unended sixel");
                draw_sixel(decode_sixel(bytes.substr(at, end + 2 - at)));
                // Terminals leave the cursor in different places after an image.
                row_ = column_ = -1;
                at = end + 2;
            } else if (bytes.substr(at, 3) == "\x1b_G") {
                // One command's chunks follow each other; all but the last say "m=1".
                std::size_t end = at;
                // Finds the end of the command, so that its chunks are decoded together. The
                // search includes the semicolon, so "m=1" must be the last key before the payload;
                // otherwise the command is cut here and decode_kitty reports that more should
                // follow.
                for (bool more = true; more;) {
                    const std::size_t close = bytes.find("\x1b\\", end);
                    if (close == std::string_view::npos) throw std::runtime_error("unended APC");
                    more = bytes.substr(end, close - end).find("m=1;") != std::string_view::npos;
                    end = close + 2;
                }
                for (KittyCommand& command : decode_kitty(bytes.substr(at, end - at)))
                    kitty(std::move(command));
                at = end;
            } else if (bytes.substr(at, 2) == "\x1b[") {
                at += 2;
                // The first number may not be left out, although terminals have defaults for it.
                std::vector<int> numbers{read_number(bytes, at)};
                while (bytes[at] == ';') {
                    ++at;
                    numbers.push_back(read_number(bytes, at));
                }
                const char final = bytes[at++];
                if (final == 'H' && numbers.size() == 2) {
                    // Terminals count rows and columns from 1, the canvas from 0.
                    row_ = numbers[0] - 1;
                    column_ = numbers[1] - 1;
                } else if (final == 'X' && numbers.size() == 1) {
                    erase(numbers[0]);
                } else if (final == 'L' && numbers.size() == 1) {
                    // A colour reset passes the test below and changes nothing, as the canvas
                    // keeps no current colour.
                    insert_lines(numbers[0]);
                } else if (!(final == 'm' && numbers == std::vector<int>{0})) {
                    throw std::runtime_error("unexpected CSI " + std::string(1, final));
                }
            } else {
                throw std::runtime_error("unexpected byte " + std::to_string(bytes[at]));
            }
        }
    }

    // What shows at terminal pixel (x, y): a kitty image over the cells; nullopt where only
    // blank cells are.
    std::optional<Rgb> pixel(int x, int y) const {
        // The map is in order of id, so where images overlap the one with the lowest id shows.
        for (const auto& [id, placed] : kitty_) {
            const int ix = x - placed.column * cell_.width;
            const int iy = y - placed.row * cell_.height;
            if (ix >= 0 && iy >= 0 && ix < placed.image.width && iy < placed.image.height)
                return placed.image.at(ix, iy);
        }
        return cells_[index(x, y)];
    }
    std::size_t kitty_images() const { return kitty_.size(); }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    PixelSize cell() const { return cell_; }
    // Is -1, like the column, from a sixel image until the cursor is moved or restored.
    int cursor_row() const { return row_; }
    int cursor_column() const { return column_; }

  private:
    struct Placed {
        // The top left corner in cells; the image itself is measured in pixels and need not fill
        // whole cells.
        int row, column;
        DecodedImage image;
    };

    // Takes pixel coordinates, not cells, and does not check them.
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_ * cell_.width) +
               static_cast<std::size_t>(x);
    }

    void draw_sixel(const DecodedImage& image) {
        if (row_ < 0) throw std::runtime_error("an image drawn where the cursor is not known");
        const int left = column_ * cell_.width;
        const int top = row_ * cell_.height;
        // An image may end exactly where the last row begins: with 25 rows of 16 pixels, at 24 *
        // 16 = 384.
        if (left + image.width > columns_ * cell_.width ||
            top + image.height > (rows_ - 1) * cell_.height)
            throw std::runtime_error("a sixel image reaching the last row or past the edge");
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // What a gap would show depends on what was there before, so a sixel image must
                // cover its whole rectangle.
                if (!image.at(x, y)) throw std::runtime_error("an unpainted sixel pixel");
                cells_[index(left + x, top + y)] = image.at(x, y);
            }
        }
    }

    // Blanks `count` cells from the cursor on, stopping at the right edge: in 80 columns, 5 from
    // column 78 clears 78 and 79. The cursor stays, and kitty images are not touched.
    void erase(int count) {
        if (row_ < 0) throw std::runtime_error("erasing where the cursor is not known");
        for (int y = row_ * cell_.height; y < (row_ + 1) * cell_.height; ++y)
            for (int x = column_ * cell_.width;
                 x < std::min(columns_, column_ + count) * cell_.width; ++x)
                cells_[index(x, y)].reset();
    }

    void insert_lines(int count) {
        if (row_ < 0) throw std::runtime_error("inserting lines where the cursor is not known");
        const auto row_pixels = static_cast<std::ptrdiff_t>(columns_) * cell_.width * cell_.height;
        const auto at = cells_.begin() + row_ * row_pixels;
        // No more rows than there are from the cursor down: at row 7 of 10, inserting 5 counts as
        // 3, which leaves nothing to move and blanks rows 7 to 9.
        const auto moved = std::min<std::ptrdiff_t>(count, rows_ - row_) * row_pixels;
        // Source and target overlap with the target further on, so the copy must run from the end.
        // The bottom rows are overwritten and lost.
        std::move_backward(at, cells_.end() - moved, cells_.end());
        std::fill(at, at + moved, std::nullopt);
        // Inserting lines also takes the cursor to the left margin.
        column_ = 0;
    }

    void kitty(KittyCommand command) {
        const auto& keys = command.keys;
        if (row_ < 0) throw std::runtime_error("an image shown where the cursor is not known");
        const int id = std::stoi(keys.at("i"));
        if (keys.at("a") == "d") {
            if (keys.at("d") != "I") throw std::runtime_error("not a delete by id");
            // Deleting an id that is not shown does nothing.
            kitty_.erase(id);
            return;
        }
        if (keys.at("a") != "T" || keys.at("C") != "1" || keys.at("q") != "2" || !command.image)
            throw std::runtime_error("not a quiet image shown without moving the cursor");
        // An id has one placement, so showing it again replaces both the picture and its position.
        kitty_[id] = Placed{row_, column_, std::move(*command.image)};
    }

    int rows_, columns_;
    PixelSize cell_;
    // One pixel per entry in the order `index` gives, nullopt where blank.
    std::vector<std::optional<Rgb>> cells_;
    std::map<int, Placed> kitty_;
    int row_ = 0, column_ = 0;
    std::pair<int, int> saved_{0, 0};
};

// Where `canvas` does not show exactly `picture` laid out by `layout`, each colour level within
// `tolerance`, and nothing but blank cells around it: the first pixel that differs, described;
// empty when none does.
inline std::string canvas_difference(const TerminalCanvas& canvas, const ImageLayout& layout,
                                     const pictures::Picture& picture, int tolerance) {
    const PixelImage image = render_image(picture, layout);
    // The layout's left and top are in cells, while its width and height are already in pixels:
    // left 2 with cells 8 wide starts at pixel 16.
    const int left = layout.left * canvas.cell().width;
    const int top = layout.top * canvas.cell().height;
    // Goes over the whole canvas, not just the picture, so that remains of an earlier image are
    // found too.
    for (int y = 0; y < canvas.rows() * canvas.cell().height; ++y) {
        for (int x = 0; x < canvas.columns() * canvas.cell().width; ++x) {
            const auto shown = canvas.pixel(x, y);
            const auto at = " at " + std::to_string(x) + ", " + std::to_string(y);
            const bool inside =
                x >= left && x < left + layout.width && y >= top && y < top + layout.height;
            if (!inside) {
                if (shown) return "image left" + at;
                continue;
            }
            if (!shown) return "nothing" + at;
            // The rendered image holds palette indices, which are looked up to compare real
            // colours.
            const Rgb want = pc_palette[image.at(x - left, y - top)];
            // Sixel colours travel as whole percents and may come back slightly off: a level of 85
            // sent as 33 percent decodes to 84.
            if (std::abs(shown->r - want.r) > tolerance ||
                std::abs(shown->g - want.g) > tolerance || std::abs(shown->b - want.b) > tolerance)
                return "a wrong colour" + at;
        }
    }
    return {};
}

}  // namespace vorn::host::test_images
