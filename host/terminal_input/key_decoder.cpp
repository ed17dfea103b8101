/*
 * Reads a terminal's input one byte at a time and sorts it into key presses, which go to the
 * caller's list, and query answers, which go to answers_. feed passes each byte to the handler for
 * state_: the bytes after an Esc choose the state, the body gathers in body_, and a final byte or
 * terminator hands it to finish_csi or finish_string. A finished sequence returns the state to
 * plain, where UTF-8 characters are put together over several calls. The caller has to call
 * timeout when no byte follows, since a lone Esc looks like the start of a sequence.
 */
#include "host/terminal_input/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "host/common/cp437.h"
#include "host/common/pc_keys.h"

namespace vorn::host {

namespace {

using console::Key;

// Final letters shared by CSI and SS3 sequences.
std::optional<Key> letter_key(char final) {
    switch (final) {
        case 'A':
            return pc_keys::up;
        case 'B':
            return pc_keys::down;
        case 'C':
            return pc_keys::right;
        case 'D':
            return pc_keys::left;
        case 'H':
            return pc_keys::home;
        case 'F':
            return pc_keys::end;
        case 'P':
            return pc_keys::function_key(1);
        case 'Q':
            return pc_keys::function_key(2);
        case 'R':
            return pc_keys::function_key(3);
        case 'S':
            return pc_keys::function_key(4);
        default:
            return std::nullopt;
    }
}

// "CSI n ~" keys, by n.
std::optional<Key> tilde_key(int n) {
    switch (n) {
        case 1:
        case 7:
            return pc_keys::home;
        case 2:
            return pc_keys::insert;
        case 3:
            return pc_keys::del;
        case 4:
        case 8:
            return pc_keys::end;
        case 5:
            return pc_keys::page_up;
        case 6:
            return pc_keys::page_down;
        case 23:
            return pc_keys::function_key(11);
        case 24:
            return pc_keys::function_key(12);
        default:
            break;
    }
    // The numbering skips 16 and 22, so each run has its own offset: 15 gives F5, 17 gives F6 and
    // 21 gives F10.
    if (n >= 11 && n <= 15) return pc_keys::function_key(n - 10);  // F1-F5
    if (n >= 17 && n <= 21) return pc_keys::function_key(n - 11);  // F6-F10
    return std::nullopt;
}

// Keypad keys in application mode, sent as SS3 and a letter.
std::optional<Key> keypad_key(char final) {
    if (final == 'M') return pc_keys::enter;
    // The letters stand for the digits in order: 's' is three after 'p' and gives '3'.
    if (final >= 'p' && final <= 'y') return Key{static_cast<std::uint8_t>('0' + final - 'p'), 0};
    switch (final) {
        case 'j':
            return Key{'*', 0};
        case 'k':
            return Key{'+', 0};
        case 'm':
            return Key{'-', 0};
        case 'n':
            return Key{'.', 0};
        case 'o':
            return Key{'/', 0};
        default:
            return letter_key(final);
    }
}

std::optional<Key> csi_key(std::string_view body, char final) {
    if (final == 'Z') return pc_keys::back_tab;
    // Parameters before a letter are ignored, so "1;5" and 'A', an up arrow with a modifier, give
    // the plain up key.
    if (final != '~') return letter_key(final);
    int n = 0;
    // Reading stops at the first character that is no digit, so "3;5" gives 3, the Delete key. A
    // body with no leading number, or one too large for an int, gives no key.
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), n);
    if (error != std::errc{} || end == body.data()) return std::nullopt;
    return tilde_key(n);
}

// The numbers of a parameter list such as "6;13;6"; nullopt if it holds anything else.
std::optional<std::vector<int>> numbers(std::string_view list) {
    // A list that is returned holds at least one number, because an empty list or an empty place,
    // as after the last ';' of "6;", fails to parse. finish_csi relies on this.
    std::vector<int> found;
    const char* at = list.data();
    const char* const end = list.data() + list.size();
    for (;;) {
        int value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc{} || (next != end && *next != ';')) return std::nullopt;
        found.push_back(value);
        if (next == end) return found;
        at = next + 1;
    }
}

// A size the terminal reports, when it is one.
std::optional<PixelSize> pixel_size(int width, int height) {
    constexpr int largest = 1 << 16;
    // numbers() lets a minus sign through, so negative sizes are refused here along with zero.
    if (width <= 0 || height <= 0 || width > largest || height > largest) return std::nullopt;
    return PixelSize{width, height};
}

}  // namespace

// Empties the body but leaves the UTF-8 and control string fields alone; callers that need those
// reset do it themselves.
void KeyDecoder::start(State state) {
    state_ = state;
    length_ = 0;
    overflow_ = false;
}

// A sequence state either uses the byte up and returns, or breaks out to the plain path below. No
// character is half read when a sequence begins, so that path cannot join the byte to an older
// one.
void KeyDecoder::feed(std::uint8_t byte, std::vector<Key>& out) {
    switch (state_) {
        case State::plain:
            break;
        case State::escape:
            feed_escape(byte, out);
            return;
        case State::string:
        case State::string_escape:
            feed_string(byte, out);
            return;
        case State::csi:
        case State::linux_f_key:
        case State::ss3:
            if (byte == 0x1b || byte < 0x20 || byte > 0x7e) {
                // A broken sequence: drop it and read the byte afresh.
                start(State::plain);
                break;
            }
            if (state_ == State::ss3) {
                start(State::plain);
                if (const auto key = keypad_key(static_cast<char>(byte))) out.push_back(*key);
            } else if (state_ == State::linux_f_key) {
                start(State::plain);
                if (byte >= 'A' && byte <= 'E')
                    out.push_back(pc_keys::function_key(byte - 'A' + 1));
            } else if (byte == '[' && length_ == 0) {
                // '[' lies in the range of final bytes, so it has to be caught before the test for
                // those, and only straight after the introducer.
                start(State::linux_f_key);
            } else if (byte >= 0x40) {
                finish_csi(static_cast<char>(byte), out);
            } else {
                append(byte);
            }
            return;
    }
    if (utf8_left_ > 0) {
        // The character broke off: its bytes are dropped, but this byte still counts, as it may be
        // a key or an Esc.
        if ((byte & 0xC0) != 0x80) {
            utf8_left_ = 0;
            feed_plain(byte, out);
            return;
        }
        // Each continuation byte adds six bits: E2 94 80 starts as 0x2, becomes 0x94 and ends as
        // 0x2500.
        utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
        if (--utf8_left_ > 0) return;
        // Refuses values written in more bytes than they need (E0 80 AF would give 0x2F, below the
        // minimum 0x800), surrogates, and values past the end of Unicode.
        const bool valid = utf8_value_ >= utf8_min_ && utf8_value_ <= 0x10FFFF &&
                           !(utf8_value_ >= 0xD800 && utf8_value_ <= 0xDFFF);
        if (valid) {
            if (const auto code = cp437_code(utf8_value_)) out.push_back(Key{*code, 0});
        }
        return;
    }
    feed_plain(byte, out);
}

void KeyDecoder::feed_escape(std::uint8_t byte, std::vector<Key>& out) {
    if (byte == '[') {
        start(State::csi);
    } else if (byte == 'O') {
        start(State::ss3);
    } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        start(State::string);
        // start() does not touch these, so what an earlier string left in them has to be cleared
        // here.
        string_kind_ = static_cast<char>(byte);
        string_length_ = 0;
        string_utf8_left_ = 0;
        string_c2_ = false;
    } else {
        // Esc followed at once by something else: the Esc key, then that.
        out.push_back(pc_keys::escape);
        // This must come before feed_plain, which may begin a sequence of its own: after Esc Esc
        // the second one is held in the escape state.
        start(State::plain);
        feed_plain(byte, out);
    }
}

void KeyDecoder::feed_string(std::uint8_t byte, std::vector<Key>& out) {
    if (state_ == State::string_escape) {
        if (byte == '\\') {
            finish_string();
            return;
        }
        // An Esc that does not end the string begins a new sequence; the string is dropped.
        start(State::escape);
        // A byte that introduces nothing comes out as the Esc key and then itself, just as outside
        // a string.
        feed_escape(byte, out);
        return;
    }
    // The 8-bit ST, raw or as the UTF-8 of U+009C, but not as the last byte of another character.
    const bool eight_bit_st = byte == 0x9C && (string_utf8_left_ == 0 || string_c2_);
    if (byte == 0x07 || eight_bit_st) {
        finish_string();
        return;
    }
    if (byte == 0x18 || byte == 0x1A) {
        // CAN and SUB cancel a sequence.
        start(State::plain);
        return;
    }
    if (byte == 0x1b) {
        // Set directly and not through start(), which would empty the body that finish_string
        // reads if a backslash follows.
        state_ = State::string_escape;
        return;
    }
    // Counts every byte of the string, also those append() no longer keeps. Byte 4097 gives the
    // string up and is itself read as plain input.
    if (++string_length_ > max_string) {
        start(State::plain);
        feed_plain(byte, out);
        return;
    }
    string_c2_ = byte == 0xC2;
    // Only the number of bytes still due matters here, so lead bytes are not checked further. An
    // ASCII byte or a stray continuation byte sets the count back to 0.
    if (byte >= 0xC0) {
        string_utf8_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    } else if (byte >= 0x80 && string_utf8_left_ > 0) {
        --string_utf8_left_;
    } else {
        string_utf8_left_ = 0;
    }
    append(byte);
}

void KeyDecoder::timeout(std::vector<Key>& out) {
    if (state_ == State::escape) out.push_back(pc_keys::escape);
    // Whatever else was begun is dropped without a key, an Esc inside a control string included.
    start(State::plain);
    utf8_left_ = 0;
}

void KeyDecoder::finish_csi(char final, std::vector<Key>& out) {
    // The view and the overflow flag have to be taken before start() clears the length and the
    // flag. The characters in body_ stay as they are, so the view remains good until the next
    // append().
    const std::string_view body = this->body();
    const bool overflow = overflow_;
    start(State::plain);
    // A number cut off at the bound could pass for a different key or answer.
    if (overflow) return;
    const bool private_marker = !body.empty() && body[0] >= '<' && body[0] <= '?';
    if (!private_marker) {
        if (final == 't') {
            // Window reports: "4;height;width" the text area, "6;height;width" one cell.
            const auto n = numbers(body);
            // The height comes first: "6;16;8" is a cell 8 wide and 16 high. A size that
            // pixel_size refuses clears the earlier answer.
            if (n && n->size() == 3 && ((*n)[0] == 4 || (*n)[0] == 6)) {
                const auto size = pixel_size((*n)[2], (*n)[1]);
                ((*n)[0] == 4 ? answers_.text_area : answers_.cell) = size;
            }
            return;
        }
        if (const auto key = csi_key(body, final)) out.push_back(*key);
        return;
    }
    // Answers with a private marker; none of them is a key.
    if (body[0] != '?') return;
    // The '$' is gathered into the body like a parameter, so it is cut off along with the '?'
    // before the numbers are read.
    if (final == 'y' && body.back() == '$') {
        // A private mode's report: "?mode;state$y", where state 0 is a mode it does not know.
        const auto mode = numbers(body.substr(1, body.size() - 2));
        if (mode && mode->size() == 2 && (*mode)[0] == 8452)
            answers_.sixel_cursor_mode = (*mode)[1] >= 1 && (*mode)[1] <= 4;
        return;
    }
    const auto n = numbers(body.substr(1));
    if (!n) return;
    if (final == 'c') {
        // The primary device attributes: the terminal's class, then what it offers.
        ++answers_.device_attributes;
        // The search skips the first number, the class, so a class of 4 does not count as sixel;
        // "?62;4;22" does list it.
        answers_.sixel = std::find(n->begin() + 1, n->end(), 4) != n->end();
    } else if (final == 'S' && n->size() == 4 && (*n)[0] == 2 && (*n)[1] == 0) {
        // The sixel graphics geometry: "?2;0;width;height".
        answers_.sixel_limit = pixel_size((*n)[2], (*n)[3]);
    }
}

void KeyDecoder::finish_string() {
    const std::string_view body = this->body();
    const bool apc = string_kind_ == '_';
    start(State::plain);
    if (!apc) return;
    // The kitty graphics reply: "G" keys ";" message, the keys naming the query's image.
    if (body.empty() || body[0] != 'G') return;
    const std::size_t semicolon = body.find(';');
    // An error message in place of OK leaves the flag as it was.
    if (semicolon == std::string_view::npos || body.substr(semicolon + 1) != "OK") return;
    const std::string_view keys = body.substr(1, semicolon - 1);
    const std::string wanted = "i=" + std::to_string(kitty_query_id);
    // Compares whole keys between commas, so "i=310" does not match "i=31". At the last key find()
    // gives npos, which min() turns into the size, and the step past it ends the loop.
    for (std::size_t at = 0; at <= keys.size();) {
        const std::size_t end = std::min(keys.find(',', at), keys.size());
        if (keys.substr(at, end - at) == wanted) answers_.kitty_graphics = true;
        at = end + 1;
    }
}

void KeyDecoder::feed_plain(std::uint8_t byte, std::vector<Key>& out) {
    if (byte == 0x1b) {
        start(State::escape);
    } else if (byte == '\r' || byte == '\n') {
        out.push_back(pc_keys::enter);
    } else if (byte == 0x08 || byte == 0x7f) {
        out.push_back(pc_keys::backspace);
    } else if (byte == '\t') {
        out.push_back(pc_keys::tab);
    } else if (byte < 0x80) {
        // Control bytes not handled above become keys too, with their own value as the code.
        out.push_back(Key{byte, 0});
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        // The lead byte gives the top bits, the count of bytes to come and the smallest value that
        // needs that length, which feed checks at the end. 0x80 to 0xC1 and 0xF5 to 0xFF begin no
        // valid character and match no branch.
        utf8_value_ = byte & 0x1F;
        utf8_left_ = 1;
        utf8_min_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        utf8_value_ = byte & 0x0F;
        utf8_left_ = 2;
        utf8_min_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        utf8_value_ = byte & 0x07;
        utf8_left_ = 3;
        utf8_min_ = 0x10000;
    }
}

}  // namespace vorn::host
