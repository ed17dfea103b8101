#pragma once

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <functional>

#include "host/terminal/graphics_view.h"

namespace vorn::host {

// The attributes and colour pair (stored in `pair`) that show PC colour `foreground` on PC
// colour `background`.
using ColorAttributes = std::function<attr_t(int foreground, int background, short& pair)>;

// Writes `view` into the standard screen with its top-left cell at (top, left). Without UTF-8,
// a half block shows as a blank in the colour of its upper half.
void paint_graphics(const GraphicsView& view, int top, int left, bool unicode,
                    const ColorAttributes& attributes);

}  // namespace vorn::host
