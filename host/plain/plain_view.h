#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/key_queue.h"
#include "console/text_screen.h"
#include "host/interface/display.h"

namespace vorn::host {

// The text screen written out as a running text of lines, for screen readers, dumb terminals and
// pipes. It is told what the display shows at every wait; at every wait for input it gives the
// rows that changed since the last one, top to bottom, with trailing blanks removed, after an
// empty line when the screen was cleared meanwhile; at a question its own row comes last,
// without a line end, as the prompt. A page that was shown only during pauses comes at the next
// wait for input, and a page that shows the same lines as the page before it (a rising line on
// its way up) comes once. Rows that only moved up as the window scrolled are not written again,
// nor rows that became blank, nor pictures.
//
// What it gives is printable text and line ends only: PC characters become their Unicode glyphs
// in UTF-8, or "?" where the output is not UTF-8.
class PlainView {
  public:
    explicit PlainView(bool utf8) : utf8_(utf8) {}

    // Notes what the display shows at a wait.
    void observe(const Display& display);
    // The text to write now that the game waits for input (or the display is presented, or
    // the game has ended).
    std::string at_input(const Display& display);
    // The game is given `keys` at this wait for input: at a question they show on the screen as
    // the game echoes them, so they are not written again. Returns them as a terminal echoes
    // typed keys: their printable characters, at a question up to its Enter and a line end for
    // it; at the map's key wait all but Enter, and a line end. The prompt line counts as closed
    // after an Enter, whether the echo is written or the terminal has written its own; without
    // one it stays open after the keys.
    std::string given(const Display& display, const std::vector<console::Key>& keys);
    // A line end when the last text given left a prompt open, else nothing.
    std::string close_line();

  private:
    using Rows = std::array<std::string, console::TextScreen::rows>;

    static Rows rows_of(const console::TextScreen& screen);
    void finish_page();
    void scroll_known(std::uint64_t scrolls);
    // Starts more text, after an empty line when the screen was cleared since the last.
    void begin_text(std::string& out);
    void add_lines(std::string& out, const std::vector<std::string>& lines);
    std::string encode(const std::string& codes) const;

    bool utf8_;
    Rows known_{};  // the rows as the reader knows them
    Rows seen_{};   // the rows at the last wait
    std::uint64_t seen_clears_ = 0;
    std::uint64_t seen_scrolls_ = 0;
    bool seen_any_ = false;
    std::string pending_;  // pages finished since the last wait for input
    std::vector<std::string> last_page_;
    bool page_break_ = false;  // the screen was cleared since the last lines given
    bool started_ = false;     // anything has been given
    std::optional<std::string> open_prompt_;
};

}  // namespace vorn::host
