/*
 * Decides whether a text screen that must lose one row is shown from row 1 or from row 2.
 */
#include "host/terminal_cells/row_window.h"

namespace vorn::host {

namespace {

bool blank(std::uint8_t character) {
    return character == ' ' || character == 0 || character == 255;
}

}  // namespace

bool blank_row(const console::TextScreen& text, int row) {
    for (int column = 1; column <= text.width(); ++column) {
        const console::TextCell& cell = text.cell(row, column);
        // A blank on a background other than 0 is still visible, so it counts as content.
        if (!blank(cell.character) || console::background_of(cell.attribute) != 0) return false;
    }
    return true;
}

int first_shown_row(const console::TextScreen& text) {
    constexpr int last = console::TextScreen::rows;
    // Tested first, so that the view stays at the top when both edge rows are blank.
    if (blank_row(text, last)) return 1;
    if (blank_row(text, 1)) return 2;
    // Both edge rows hold something: the last one is given up only while the cursor shows in the
    // first.
    if (text.cursor_shown() && text.cursor_row() == 1) return 1;
    return 2;
}

}  // namespace vorn::host
