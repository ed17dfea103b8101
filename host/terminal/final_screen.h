#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/text_cell.h"
#include "host/terminal_cells/locale_glyphs.h"

namespace vorn::console {
class TextScreen;
}

namespace vorn::host {

// The text screen as lines for the terminal's normal screen, to stay in its scrollback: each row
// up to its last cell that shows something, the empty rows at the bottom left out, every
// character as its PC glyph in the locale's character set, or '?' where it has none (so nothing
// on the screen can act on the terminal), and `color(attribute)` before each run of cells in one
// attribute. A row that set a colour ends with `reset` before its CR LF.
std::string final_screen_text(const console::TextScreen& screen, const LocaleGlyphs& glyphs,
                              const std::function<std::string(console::Attribute)>& color,
                              std::string_view reset);

}  // namespace vorn::host
