// Typed lines and key presses at a prompt: the answer rule and the line editor on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/line_input.h"

// Uses the input twice: whole, as a finished line, then as a start position and a series of keys
// for the editor.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn::console;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string answer = answer_from_line(bytes);
    // An answer is a piece cut from the line, so it cannot be longer.
    if (answer.size() > bytes.size()) std::abort();

    if (size < 2) return 0;
    TextScreen screen;
    // The remainders keep both arguments in locate's range.
    screen.locate(1 + data[0] % TextScreen::rows, 1 + data[1] % TextScreen::max_width);
    LineInput input;
    input.start(screen, "Prompt");
    // Two bytes make one key, code then scan; an odd last byte is left out.
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        if (input.feed(screen, Key{data[i], data[i + 1]})) break;
        if (input.line().size() > LineInput::max_length) std::abort();
        if (screen.cursor_row() < 1 || screen.cursor_row() > TextScreen::rows ||
            screen.cursor_column() < 1 || screen.cursor_column() > screen.width())
            std::abort();
    }
    return 0;
}
