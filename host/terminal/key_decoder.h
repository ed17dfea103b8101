#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key_queue.h"

namespace vorn::host {

// Turns the bytes a terminal sends into PC key presses: UTF-8 characters into their PC codes,
// CR and LF into Enter, BS and DEL into Backspace, cursor and function key sequences into code 0
// with their PC scan codes. Unknown sequences and characters with no PC code are dropped, so no
// input byte ever reaches the screen as a control sequence.
class KeyDecoder {
  public:
    // Longest escape sequence kept; a longer one is dropped.
    static constexpr std::size_t max_sequence = 32;

    // Decodes one byte; completed keys are appended to `out`.
    void feed(std::uint8_t byte, std::vector<console::Key>& out);
    // No byte came for a while: a lone Esc becomes the Esc key, a broken sequence is dropped.
    void timeout(std::vector<console::Key>& out);
    // True while bytes are held that a timeout would settle.
    bool pending() const { return length_ > 0 || utf8_left_ > 0; }

  private:
    void finish_sequence(std::vector<console::Key>& out);
    void feed_plain(std::uint8_t byte, std::vector<console::Key>& out);

    std::string_view sequence() const { return {sequence_.data(), length_}; }
    void append(std::uint8_t byte) { sequence_[length_++] = static_cast<char>(byte); }

    std::array<char, max_sequence> sequence_{};  // an escape sequence being read, from ESC
    std::size_t length_ = 0;
    char32_t utf8_value_ = 0;
    int utf8_left_ = 0;
    char32_t utf8_min_ = 0;
};

}  // namespace vorn::host
