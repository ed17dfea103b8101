#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key_queue.h"
#include "host/terminal_pixels/terminal_answers.h"

namespace vorn::host {

// Turns the bytes a terminal sends into PC key presses: UTF-8 characters into their PC codes,
// CR and LF into Enter, BS and DEL into Backspace, cursor and function key sequences into code 0
// with their PC scan codes. Unknown sequences and characters with no PC code are dropped, so no
// input byte ever reaches the screen as a control sequence. The terminal's answers to queries
// (device attributes, sizes, the kitty graphics reply) never become keys; they are kept in
// answers(). An APC string, the form of the kitty reply, is dropped whole whatever it holds.
class KeyDecoder {
  public:
    // Longest part of a sequence kept; the rest of a longer one is read and dropped.
    static constexpr std::size_t max_sequence = 64;

    // Decodes one byte; completed keys are appended to `out`.
    void feed(std::uint8_t byte, std::vector<console::Key>& out);
    // No byte came for a while: a lone Esc becomes the Esc key, a broken sequence is dropped.
    void timeout(std::vector<console::Key>& out);
    // True while bytes are held that a timeout would settle.
    bool pending() const { return state_ != State::plain || utf8_left_ > 0; }
    // Everything the terminal has answered so far; later answers replace earlier ones.
    const TerminalAnswers& answers() const { return answers_; }

  private:
    enum class State : std::uint8_t {
        plain,
        escape,         // after ESC
        csi,            // after ESC [
        linux_f_key,    // after ESC [ [, the Linux console's F1-F5
        ss3,            // after ESC O
        string,         // inside an APC string
        string_escape,  // after an ESC inside a string
    };

    void feed_plain(std::uint8_t byte, std::vector<console::Key>& out);
    void feed_escape(std::uint8_t byte, std::vector<console::Key>& out);
    void feed_string(std::uint8_t byte, std::vector<console::Key>& out);
    void finish_csi(char final, std::vector<console::Key>& out);
    void finish_string();
    void start(State state);

    std::string_view body() const { return {body_.data(), length_}; }
    void append(std::uint8_t byte) {
        if (length_ < max_sequence) {
            body_[length_++] = static_cast<char>(byte);
        } else {
            overflow_ = true;
        }
    }

    State state_ = State::plain;
    std::array<char, max_sequence> body_{};  // what follows the introducer, cut at the bound
    std::size_t length_ = 0;
    bool overflow_ = false;  // the body was longer than the bound
    char32_t utf8_value_ = 0;
    int utf8_left_ = 0;
    char32_t utf8_min_ = 0;
    TerminalAnswers answers_;
};

}  // namespace vorn::host
