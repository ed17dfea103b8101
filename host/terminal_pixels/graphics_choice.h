#pragma once

#include <cstdint>
#include <optional>

#include "host/terminal_input/terminal_answers.h"

namespace vorn::host {

// How the terminal shows the graphics screen.
enum class GraphicsProtocol : std::uint8_t {
    blocks,  // half-block characters
    sixel,   // one sixel image
    kitty,   // one image of the kitty graphics protocol
};

// The protocol that VORN_GRAPHICS forces: "sixel", "kitty" or "blocks"; nullopt when it is unset
// or empty, and the terminal is asked. Throws StartError for any other value.
std::optional<GraphicsProtocol> forced_graphics(const char* value);

// The kitty graphics protocol where the terminal answered its query, else sixel where its
// device attributes list sixel, else half blocks. A forced protocol is taken as it is.
GraphicsProtocol choose_graphics(const TerminalAnswers& answers,
                                 std::optional<GraphicsProtocol> forced);

// One cell in pixels: as the terminal answered, else its text area divided by its cells, else
// the window size the kernel holds for it (`window`, zero when unknown) divided likewise.
std::optional<PixelSize> cell_size(const TerminalAnswers& answers, PixelSize window, int rows,
                                   int columns);

}  // namespace vorn::host
