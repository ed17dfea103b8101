#pragma once

#include <string>
#include <string_view>

#include "console/key_queue.h"
#include "console/text_screen.h"

namespace vorn::console {

// Turns a typed line into the answer the scenes compare: leading blanks, tabs and line feeds
// skipped; a text in double quotes taken up to the closing quote; otherwise everything up to the
// first comma, trailing blanks kept.
std::string answer_from_line(std::string_view line);

// The editing of one typed line on the text screen. start() writes the prompt and "? ",
// feed() takes keys until it reports Enter, and answer() gives the answer text.
class LineInput {
  public:
    static constexpr std::size_t max_length = 255;

    void start(TextScreen& screen, std::string_view prompt);
    // Returns true when the key was Enter: the line is then finished on the screen.
    bool feed(TextScreen& screen, Key key);
    const std::string& line() const { return line_; }
    std::string answer() const { return answer_from_line(line_); }

  private:
    std::string line_;
};

// The text of the next queued key without waiting: empty when none, one character for a key
// with a character code, code 0 and the scan code for a key without one.
std::string poll_key(KeyQueue& keys);

}  // namespace vorn::console
