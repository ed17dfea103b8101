#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/text_cell.h"

namespace vorn::console {
class TextScreen;
}

namespace vorn::host {

// The glyph that shows PC character `code` on this terminal: its PC glyph, or "?" for one beyond
// ASCII where the terminal takes no UTF-8.
char32_t terminal_glyph(std::uint8_t code, bool unicode);

// The text screen as lines for the terminal's normal screen, to stay in its scrollback: each row
// up to its last cell that shows something, the empty rows at the bottom left out, every
// character through terminal_glyph (so nothing on the screen can act on the terminal), and
// `color(attribute)` before each run of cells in one attribute. A row that set a colour ends with
// `reset` before its CR LF.
std::string final_screen_text(const console::TextScreen& screen, bool unicode,
                              const std::function<std::string(console::Attribute)>& color,
                              std::string_view reset);

}  // namespace vorn::host
