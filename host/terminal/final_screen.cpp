/*
 * Turns the text screen into a string of coloured lines, trimmed at the right and at the bottom.
 * Rows and columns count from 1, which leaves 0 free to mean that nothing is there.
 */
#include "host/terminal/final_screen.h"

#include "console/text_screen.h"
#include "host/common/cp437.h"

namespace vorn::host {

namespace {

// A blank on black looks like nothing at the end of a row.
bool shows_something(const console::TextCell& cell) {
    // A blank on a coloured background still counts, as it shows as a block of colour.
    return cp437_glyph(cell.character) != U' ' || console::background_of(cell.attribute) != 0;
}

}  // namespace

std::string final_screen_text(const console::TextScreen& screen, const LocaleGlyphs& glyphs,
                              const std::function<std::string(console::Attribute)>& color,
                              std::string_view reset) {
    const auto row_end = [&screen](int row) {
        int end = screen.width();
        while (end > 0 && !shows_something(screen.cell(row, end)))
            --end;
        return end;
    };
    int last_row = console::TextScreen::rows;
    // Only empty rows at the bottom go; one between filled rows stays as a bare CR LF.
    while (last_row > 0 && row_end(last_row) == 0)
        --last_row;
    std::string out;
    for (int row = 1; row <= last_row; ++row) {
        const int end = row_end(row);
        bool colored = false;
        for (int column = 1; column <= end; ++column) {
            const console::TextCell& cell = screen.cell(row, column);
            // Each row sets its colour afresh, since the row before may have ended with `reset`.
            // Testing column 1 first also keeps the lookup to the left from asking for column 0.
            if (column == 1 || cell.attribute != screen.cell(row, column - 1).attribute) {
                const std::string sequence = color(cell.attribute);
                colored = colored || !sequence.empty();
                out += sequence;
            }
            out += glyphs.encoded(cp437_glyph(cell.character));
        }
        if (colored) out += reset;
        out += "\r\n";
    }
    return out;
}

}  // namespace vorn::host
