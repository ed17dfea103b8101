#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/key_queue.h"
#include "console/text_screen.h"
#include "host/interface/display.h"

namespace vorn::host {

// The text screen told as a running text of lines: what a listener hears through a screen reader,
// and what a log or a script reads. It is shown the display whenever the player can see it (at
// every wait, pause and tune, and whenever the host presents it) and gives, at once, what changed
// since the listener last heard it:
// - lines whole: a row that continues a run of text from the row above is joined to it;
// - top to bottom, trailing blanks removed; blank rows and pictures are not written;
// - a row whose text equals what the listener last heard for that row is not written again, even
//   when the screen was cleared and drawn again meanwhile;
// - after a clear, an empty line first, but only when what follows is a new screen: not when the
//   rows heard are drawn again (some of them changed, some added), nor when the same lines stand
//   on other rows (a line rising up the screen);
// - at a question, its own line last, up to the cursor and without a line end: the open prompt.
// Rows that only moved up as the window scrolled are not written again. What it gives is
// printable text and line ends only: no byte of it is a control character.
class PlainView {
  public:
    // The bytes that show `glyph`, a character of the PC character set, in the stream's character
    // set. They must hold no control byte.
    using Encoding = std::function<std::string(char32_t glyph)>;
    static std::string utf8(char32_t glyph);

    explicit PlainView(const Encoding& encoding = utf8);

    // The text to give the listener now that the display shows `display`.
    std::string update(const Display& display);
    // The game is given `keys` at this wait for input. Returns the answer as the listener should
    // hear it: at a question, the line as the game's screen shows it after the keys (edited by
    // Backspace, the Left arrow and Esc), after the prompt already written and up to Enter, and
    // a line end for Enter; at the map's key wait, the printable keys and a line end. Where
    // `terminal_echoed`, a terminal has already shown the keys and their line end, and only a
    // line the keys edited comes again, whole, as the game took it. The prompt line counts as
    // closed after an Enter; without one it stays open after the keys.
    std::string given(const Display& display, const std::vector<console::Key>& keys,
                      bool terminal_echoed);
    // A line end when the last text given left a prompt open, else nothing.
    std::string close_line();
    // The open prompt once more, for a listener who lost the line it stood on (the program was
    // stopped and continued); nothing when no prompt is open.
    std::string prompt_again() const;

  private:
    using Rows = std::array<std::string, console::TextScreen::rows>;
    // Rows `first` to `last` (from 0) read as one: each after the first continues the one above.
    struct Line {
        std::size_t first = 0;
        std::size_t last = 0;
        std::string text;
    };

    static Rows rows_of(const console::TextScreen& screen);
    static std::vector<Line> lines_of(const console::TextScreen& screen);
    // The text of `line` up to the cursor: a question's prompt as the player sees it.
    static std::string up_to_cursor(const console::TextScreen& screen, const Line& line);
    // The screen shown after a clear is the one heard, drawn again.
    bool drawn_again(const Rows& rows) const;
    void scroll_heard(std::uint64_t scrolls);
    std::string encode(const std::string& codes) const;

    std::array<std::string, 256> glyphs_;
    Rows heard_{};  // what the listener last heard for each row
    std::uint64_t clears_ = 0;
    std::uint64_t scrolls_ = 0;
    bool seen_any_ = false;
    bool started_ = false;    // anything has been given
    bool break_due_ = false;  // a new screen began since the last text given
    std::optional<std::string> open_prompt_;
};

}  // namespace vorn::host
