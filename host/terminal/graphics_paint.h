#pragma once

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <functional>

#include "host/terminal_cells/cell_look.h"
#include "host/terminal_cells/graphics_view.h"
#include "host/terminal_cells/locale_glyphs.h"

namespace vorn::host {

// The attributes and colour pair (stored in `pair`) that show PC colour `foreground` on PC
// colour `background`.
using ColorAttributes = std::function<attr_t(int foreground, int background, short& pair)>;

// What the current terminal (the screen that set_term chose) and `glyphs` can draw with.
CellAbilities terminal_abilities(bool colors, const LocaleGlyphs& glyphs);

// Writes `view` into the standard screen with its top-left cell at (top, left), each cell as
// look_of draws it with `abilities`; a printed character the locale cannot show becomes '?'.
void paint_graphics(const GraphicsView& view, int top, int left, const CellAbilities& abilities,
                    const LocaleGlyphs& glyphs, const ColorAttributes& attributes);

}  // namespace vorn::host
