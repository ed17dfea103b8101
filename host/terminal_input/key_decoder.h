#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key_queue.h"
#include "host/terminal_input/terminal_answers.h"

namespace vorn::host {

// Turns the bytes a terminal sends into PC key presses: UTF-8 characters into their PC codes,
// CR and LF into Enter, BS and DEL into Backspace, cursor and function key sequences into code 0
// with their PC scan codes. Unknown sequences and characters with no PC code are dropped, so no
// input byte ever reaches the screen as a control sequence. The terminal's answers to queries
// (device attributes, sizes, the kitty graphics reply) never become keys; they are kept in
// answers(). Control strings (OSC, DCS, SOS, PM and APC, the forms of a terminal's colour,
// version and graphics answers) are dropped whole whatever they hold, up to their end (BEL, ST
// or the 8-bit ST), a CAN or SUB, an Esc that begins another sequence, or their bound. 8-bit C1
// controls never begin a sequence: nothing here asks a terminal to send them, and in UTF-8 they
// are no characters.
class KeyDecoder {
  public:
    // Longest part of a sequence kept; the rest of a longer one is read and dropped.
    static constexpr std::size_t max_sequence = 64;
    // Longest control string dropped whole, longer than any answer to what the game asks; a
    // longer one is given up there and what follows is read as keys again, so that a stray
    // introducer cannot swallow a paste without end.
    static constexpr std::size_t max_string = 4096;
    // How long a lone Esc waits for the rest of a sequence: a key typed after it comes later.
    static constexpr auto escape_wait = std::chrono::milliseconds(25);
    // How long a sequence already begun waits for its next byte. A terminal sends each answer
    // and key sequence in one go, but a slow link can split it; a person typing never sends a
    // sequence's introducer, so a long wait here costs no key.
    static constexpr auto sequence_wait = std::chrono::milliseconds(500);

    // Decodes one byte; completed keys are appended to `out`.
    void feed(std::uint8_t byte, std::vector<console::Key>& out);
    // No byte came for wait(): a lone Esc becomes the Esc key, a broken sequence is dropped.
    void timeout(std::vector<console::Key>& out);
    // True while bytes are held that a timeout would settle.
    bool pending() const { return state_ != State::plain || utf8_left_ > 0; }
    // How long after the last byte, while pending(), the held bytes are settled.
    std::chrono::milliseconds wait() const {
        return state_ == State::escape ? escape_wait : sequence_wait;
    }
    // Everything the terminal has answered so far; later answers replace earlier ones.
    const TerminalAnswers& answers() const { return answers_; }

  private:
    enum class State : std::uint8_t {
        plain,
        escape,         // after ESC
        csi,            // after ESC [
        linux_f_key,    // after ESC [ [, the Linux console's F1-F5
        ss3,            // after ESC O
        string,         // inside a control string
        string_escape,  // after an ESC inside a control string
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
    char string_kind_ = 0;   // the introducer of the control string: ']', 'P', 'X', '^' or '_'
    std::size_t string_length_ = 0;
    int string_utf8_left_ = 0;  // continuation bytes still due inside the string
    bool string_c2_ = false;    // the string's last byte began U+0080-U+00BF
    char32_t utf8_value_ = 0;
    int utf8_left_ = 0;
    char32_t utf8_min_ = 0;
    TerminalAnswers answers_;
};

}  // namespace vorn::host
