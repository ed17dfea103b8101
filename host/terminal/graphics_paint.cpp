#include "host/terminal/graphics_paint.h"

#include <array>

namespace vorn::host {

void paint_graphics(const GraphicsView& view, int top, int left, bool unicode,
                    const ColorAttributes& attributes) {
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            ViewCell cell = view.at(row, column);
            if (!unicode && cell.glyph == upper_half_block)
                cell = {U' ', cell.foreground, cell.foreground};
            if (!unicode && cell.glyph > 0x7E) cell.glyph = U'?';
            short pair = 0;
            const attr_t attrs = attributes(cell.foreground, cell.background, pair);
            const std::array<wchar_t, 2> wide = {static_cast<wchar_t>(cell.glyph), L'\0'};
            cchar_t shown{};
            setcchar(&shown, wide.data(), attrs, pair, nullptr);
            mvwadd_wch(stdscr, top + row, left + column, &shown);
        }
    }
}

}  // namespace vorn::host
