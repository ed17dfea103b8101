#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "host/common/pc_palette.h"
#include "host/interface/display.h"
#include "pictures/picture.h"

namespace vorn::host {

// An RGB picture, row by row from the top.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    friend bool operator==(const Frame&, const Frame&) = default;
};

// Which of the blinking parts are lit at one moment.
struct BlinkPhase {
    bool characters = true;  // cells with the blink bit show their character

    friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// The parts of a display whose look changes with the blink phase alone.
struct Blinking {
    bool characters = false;

    bool any() const { return characters; }
};

constexpr int cell_pixels = 8;
// The cursor mark fills the lowest rows of its cell, from this one down.
constexpr int cursor_top_row = 6;

// The text screen as the PC shows it: each cell the 8 x 8 glyph of its character, glyph pixels
// in the foreground colour and the rest in the background colour, 8 pixels a column and 8 a
// row (640 x 200 for 80 columns, 320 x 200 for 40). A blinking cell shows only its background
// while the characters' phase is off; the cursor mark fills the lowest rows of its cell in the
// cell's foreground colour while the screen shows it. The mark is steady, so a question asked
// needs no redraws while the player thinks.
Frame render_text(const console::TextScreen& text, BlinkPhase phase);

// The graphics screen, 320 x 200, each pixel in the colour its colour number shows.
Frame render_picture(const pictures::Picture& picture);

// Whichever of the two screens `display` shows.
Frame render_display(const Display& display, BlinkPhase phase);

Blinking blinking_parts(const Display& display);

// The blink clock runs in fields of a 60 Hz display: blinking characters change every 16 fields
// (1.875 blinks a second), starting lit.
BlinkPhase blink_phase(std::chrono::nanoseconds since_start);
// How long after `since_start` the blinking characters next change.
std::chrono::nanoseconds until_blink_change(std::chrono::nanoseconds since_start);
// `phase` with the parts that do not blink in `parts` shown lit, so that two frames compare equal
// when they look the same.
BlinkPhase visible_phase(BlinkPhase phase, Blinking parts);

// Writes `frame` to `path` as a binary PPM image; false when the file cannot be written.
bool write_ppm(const Frame& frame, const std::string& path);

}  // namespace vorn::host
