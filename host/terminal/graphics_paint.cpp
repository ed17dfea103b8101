/*
 * Finds out what the terminal can draw and paints a composed graphics view into the curses
 * standard screen, one character per cell. Nothing reaches the terminal here; the caller has to
 * refresh the screen afterwards.
 */
#include "host/terminal/graphics_paint.h"

#include <array>

namespace vorn::host {

CellAbilities terminal_abilities(bool colors, const LocaleGlyphs& glyphs) {
    CellAbilities abilities;
    abilities.colors = colors;
    // Curses fills in COLORS in start_color, so that call has to come before this one.
    abilities.bright_backgrounds = COLORS >= 16;
    abilities.reverse = (term_attrs() & WA_REVERSE) != 0;
    abilities.upper_half = glyphs.shows(upper_half_block);
    abilities.lower_half = glyphs.shows(lower_half_block);
    abilities.full_block = glyphs.shows(full_block);
    return abilities;
}

void paint_graphics(const GraphicsView& view, int top, int left, const CellAbilities& abilities,
                    const LocaleGlyphs& glyphs, const ColorAttributes& attributes) {
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            const CellLook look = look_of(view.at(row, column), view.paper, abilities);
            short pair = 0;
            // The callback also sets `pair`, so it must run before setcchar uses it.
            attr_t attrs = attributes(look.foreground, look.background, pair);
            if (look.reverse) attrs |= A_REVERSE;
            // setcchar takes a wide string, hence the terminating null after the single glyph.
            const std::array<wchar_t, 2> wide = {static_cast<wchar_t>(glyphs.shown(look.glyph)),
                                                 L'\0'};
            cchar_t shown{};
            setcchar(&shown, wide.data(), attrs, pair, nullptr);
            mvwadd_wch(stdscr, top + row, left + column, &shown);
        }
    }
}

}  // namespace vorn::host
