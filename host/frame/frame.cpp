/*
 * Turns the text or graphics screen into an RGB frame, times the blinking characters and writes
 * frames out as images. render_display picks the screen: graphics, when present, take the place of
 * the text. blink_phase and until_blink_change count the same periods from the same start, so a
 * redraw timed by the second finds the phase of the first changed. blinking_parts and
 * visible_phase together remove phase differences that no cell would show.
 */
#include "host/frame/frame.h"

#include <array>
#include <cstdio>
#include <memory>

#include "console/text_cell.h"
#include "pictures/font.h"
#include "pictures/graphics_screen.h"

namespace vorn::host {

namespace {

using Field = std::chrono::duration<std::int64_t, std::ratio<1, 60>>;
constexpr std::int64_t character_fields = 16;

// Even periods are lit and odd ones dark: with a period of 16, fields 0 to 15 are lit, 16 to 31
// dark, and 32 is lit again.
bool lit_in(std::int64_t fields, std::int64_t period) {
    return (fields / period) % 2 == 0;
}

}  // namespace

Frame render_text(const console::TextScreen& text, BlinkPhase phase) {
    Frame frame{text.width() * cell_pixels, console::TextScreen::rows * cell_pixels, {}};
    // Sized in full first, because the cells below write straight into their places instead of
    // appending.
    frame.pixels.resize(static_cast<std::size_t>(frame.width * frame.height));
    for (int row = 1; row <= console::TextScreen::rows; ++row) {
        for (int column = 1; column <= text.width(); ++column) {
            const console::TextCell& cell = text.cell(row, column);
            const Rgb foreground = pc_palette[console::foreground_of(cell.attribute)];
            const Rgb background = pc_palette[console::background_of(cell.attribute)];
            const bool hidden = console::blinks(cell.attribute) && !phase.characters;
            const bool cursor =
                text.cursor_shown() && row == text.cursor_row() && column == text.cursor_column();
            const auto glyph = pictures::glyph_rows(cell.character);
            for (int y = 0; y < cell_pixels; ++y) {
                const bool mark = cursor && y >= cursor_top_row;
                // The first pixel of this glyph line in the whole frame: for row 2, column 3, y 1
                // at width 640 it is (8 + 1) * 640 + 16 = 5776.
                Rgb* line = &frame.pixels[static_cast<std::size_t>(
                    ((row - 1) * cell_pixels + y) * frame.width + (column - 1) * cell_pixels)];
                for (int x = 0; x < cell_pixels; ++x) {
                    // The highest bit of a glyph byte is its leftmost pixel.
                    const bool set = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
                    // The cursor mark is tested apart from `hidden`, so it stays visible on a cell
                    // whose character is blinked off.
                    line[x] = mark || (set && !hidden) ? foreground : background;
                }
            }
        }
    }
    return frame;
}

Frame render_picture(const pictures::Picture& picture) {
    using pictures::Picture;
    Frame frame{Picture::width, Picture::height, {}};
    frame.pixels.reserve(static_cast<std::size_t>(Picture::width * Picture::height));
    // The four colours are looked up once here, so that each pixel costs only an array read.
    std::array<Rgb, 4> shown{};
    for (int number = 0; number < 4; ++number)
        shown[static_cast<std::size_t>(number)] = pc_palette[picture.shown_color(number)];
    for (int y = 0; y < Picture::height; ++y)
        for (int x = 0; x < Picture::width; ++x)
            frame.pixels.push_back(shown[static_cast<std::size_t>(picture.pixel(x, y))]);
    return frame;
}

Frame render_display(const Display& display, BlinkPhase phase) {
    if (display.graphics != nullptr) return render_picture(display.graphics->picture());
    return render_text(display.text, phase);
}

Blinking blinking_parts(const Display& display) {
    Blinking parts;
    if (display.graphics != nullptr) return parts;
    const console::TextScreen& text = display.text;
    // Both loops stop at the first blinking cell, since one is enough to need the clock.
    for (int row = 1; row <= console::TextScreen::rows && !parts.characters; ++row)
        for (int column = 1; column <= text.width() && !parts.characters; ++column)
            parts.characters = console::blinks(text.cell(row, column).attribute);
    return parts;
}

BlinkPhase blink_phase(std::chrono::nanoseconds since_start) {
    const std::int64_t fields = std::chrono::floor<Field>(since_start).count();
    return BlinkPhase{lit_in(fields, character_fields)};
}

std::chrono::nanoseconds until_blink_change(std::chrono::nanoseconds since_start) {
    const std::int64_t period = character_fields;
    const std::int64_t fields = std::chrono::floor<Field>(since_start).count();
    // The start of the next period: at field 20 it is (20 / 16 + 1) * 16 = 32. Exactly on a
    // boundary it is a whole period ahead, so the wait returned is never zero.
    const Field next((fields / period + 1) * period);
    // Rounded up, so that the phase has changed when the time comes.
    return std::chrono::ceil<std::chrono::nanoseconds>(next) - since_start;
}

BlinkPhase visible_phase(BlinkPhase phase, Blinking parts) {
    return BlinkPhase{!parts.characters || phase.characters};
}

bool write_ppm(const Frame& frame, const std::string& path) {
    // The pixels go out as raw memory, so Rgb must be three bytes with no padding.
    static_assert(sizeof(Rgb) == 3);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                               &std::fclose);
    if (!file) return false;
    std::fprintf(file.get(), "P6\n%d %d\n255\n", frame.width, frame.height);
    const std::size_t written =
        std::fwrite(frame.pixels.data(), sizeof(Rgb), frame.pixels.size(), file.get());
    // Flushed here because the deleter drops the result of fclose, and an error on bytes still
    // buffered would go unseen.
    return written == frame.pixels.size() && std::fflush(file.get()) == 0;
}

}  // namespace vorn::host
