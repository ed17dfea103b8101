/*
 * Settles which protocol draws the graphics screen and how many pixels a character cell has, from
 * a forced name, the terminal's answers and the window size.
 */
#include "host/terminal_pixels/graphics_choice.h"

#include <string>

#include "base/quote.h"
#include "host/interface/host.h"

namespace vorn::host {

std::optional<GraphicsProtocol> forced_graphics(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    const std::string_view name = value;
    // Names are matched exactly, so "Sixel" is refused like any unknown word.
    if (name == "sixel") return GraphicsProtocol::sixel;
    if (name == "kitty") return GraphicsProtocol::kitty;
    if (name == "blocks") return GraphicsProtocol::blocks;
    throw StartError("VORN_GRAPHICS is '" + quote(name) + "'; it must be sixel, kitty or blocks");
}

GraphicsProtocol choose_graphics(const TerminalAnswers& answers,
                                 std::optional<GraphicsProtocol> forced) {
    if (forced) return *forced;
    if (answers.kitty_graphics) return GraphicsProtocol::kitty;
    if (answers.sixel) return GraphicsProtocol::sixel;
    return GraphicsProtocol::blocks;
}

std::optional<PixelSize> cell_size(const TerminalAnswers& answers, PixelSize window, int rows,
                                   int columns) {
    if (answers.cell) return answers.cell;
    if (rows <= 0 || columns <= 0) return std::nullopt;
    // The window may hold a border or part of a cell besides the cells: round down.
    const PixelSize area = answers.text_area.value_or(window);
    // A text area 1283 wide with 80 columns gives cells 16 wide, the 3 pixels over being ignored.
    // An unknown window of size zero gives 0 here and so no cell size.
    const PixelSize cell{area.width / columns, area.height / rows};
    if (cell.width <= 0 || cell.height <= 0) return std::nullopt;
    return cell;
}

}  // namespace vorn::host
