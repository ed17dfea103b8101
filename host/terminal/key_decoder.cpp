#include "host/terminal/key_decoder.h"

#include <charconv>

#include "host/cp437.h"

namespace vorn::host {

namespace {

using console::Key;

constexpr Key enter_key{13, 28};
constexpr Key backspace_key{8, 14};
constexpr Key escape_key{27, 1};
constexpr Key tab_key{9, 15};

constexpr Key no_char(std::uint8_t scan) { return Key{0, scan}; }

// Final letters shared by CSI and SS3 sequences.
std::optional<Key> letter_key(char final) {
    switch (final) {
        case 'A': return no_char(72);  // up
        case 'B': return no_char(80);  // down
        case 'C': return no_char(77);  // right
        case 'D': return no_char(75);  // left
        case 'H': return no_char(71);  // home
        case 'F': return no_char(79);  // end
        case 'P': return no_char(59);  // F1
        case 'Q': return no_char(60);  // F2
        case 'R': return no_char(61);  // F3
        case 'S': return no_char(62);  // F4
        default: return std::nullopt;
    }
}

// "CSI n ~" keys, by n.
std::optional<Key> tilde_key(int n) {
    switch (n) {
        case 1:
        case 7: return no_char(71);  // home
        case 2: return no_char(82);  // insert
        case 3: return no_char(83);  // delete
        case 4:
        case 8: return no_char(79);  // end
        case 5: return no_char(73);  // page up
        case 6: return no_char(81);  // page down
        case 23: return no_char(133);  // F11
        case 24: return no_char(134);  // F12
        default: break;
    }
    if (n >= 11 && n <= 15) return no_char(static_cast<std::uint8_t>(59 + n - 11));  // F1-F5
    if (n >= 17 && n <= 21) return no_char(static_cast<std::uint8_t>(64 + n - 17));  // F6-F10
    return std::nullopt;
}

// Keypad keys in application mode, sent as SS3 and a letter.
std::optional<Key> keypad_key(char final) {
    if (final == 'M') return enter_key;
    if (final >= 'p' && final <= 'y') return Key{static_cast<std::uint8_t>('0' + final - 'p'), 0};
    switch (final) {
        case 'j': return Key{'*', 0};
        case 'k': return Key{'+', 0};
        case 'm': return Key{'-', 0};
        case 'n': return Key{'.', 0};
        case 'o': return Key{'/', 0};
        default: return letter_key(final);
    }
}

std::optional<Key> csi_key(std::string_view body, char final) {
    if (final == 'Z') return no_char(15);  // shift-tab
    if (final != '~') return letter_key(final);
    int n = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), n);
    if (error != std::errc{} || end == body.data()) return std::nullopt;
    return tilde_key(n);
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, std::vector<Key>& out) {
    if (length_ > 0) {
        if (length_ == 1) {
            if (byte == '[' || byte == 'O') {
                append(byte);
                return;
            }
            // Esc followed at once by something else: the Esc key, then that.
            out.push_back(escape_key);
            length_ = 0;
            feed_plain(byte, out);
            return;
        }
        if (byte == 0x1b || byte < 0x20 || byte > 0x7e) {
            // A broken sequence: drop it and read the byte afresh.
            length_ = 0;
            feed_plain(byte, out);
            return;
        }
        append(byte);
        const bool ss3 = sequence_[1] == 'O';
        // The Linux console's F1-F5 are "CSI [" and one more letter.
        const bool linux_f_key = length_ >= 3 && sequence_[2] == '[';
        const bool final =
            ss3 || (linux_f_key ? length_ == 4 : length_ > 2 && byte >= 0x40);
        if (final) {
            finish_sequence(out);
        } else if (length_ == max_sequence) {
            length_ = 0;
        }
        return;
    }
    if (utf8_left_ > 0) {
        if ((byte & 0xC0) != 0x80) {
            utf8_left_ = 0;
            feed_plain(byte, out);
            return;
        }
        utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
        if (--utf8_left_ > 0) return;
        const bool valid = utf8_value_ >= utf8_min_ && utf8_value_ <= 0x10FFFF &&
                           !(utf8_value_ >= 0xD800 && utf8_value_ <= 0xDFFF);
        if (valid) {
            if (const auto code = cp437_code(utf8_value_)) out.push_back(Key{*code, 0});
        }
        return;
    }
    feed_plain(byte, out);
}

void KeyDecoder::timeout(std::vector<Key>& out) {
    if (length_ == 1) out.push_back(escape_key);
    length_ = 0;
    utf8_left_ = 0;
}

void KeyDecoder::finish_sequence(std::vector<Key>& out) {
    const std::string_view sequence = this->sequence();
    length_ = 0;
    const char final = sequence.back();
    std::optional<Key> key;
    if (sequence[1] == 'O') {
        key = keypad_key(final);
    } else if (sequence.size() == 4 && sequence[2] == '[') {
        if (final >= 'A' && final <= 'E')
            key = no_char(static_cast<std::uint8_t>(59 + final - 'A'));  // F1-F5
    } else {
        key = csi_key(sequence.substr(2, sequence.size() - 3), final);
    }
    if (key) out.push_back(*key);
}

void KeyDecoder::feed_plain(std::uint8_t byte, std::vector<Key>& out) {
    if (byte == 0x1b) {
        length_ = 0;
        append(byte);
    } else if (byte == '\r' || byte == '\n') {
        out.push_back(enter_key);
    } else if (byte == 0x08 || byte == 0x7f) {
        out.push_back(backspace_key);
    } else if (byte == '\t') {
        out.push_back(tab_key);
    } else if (byte < 0x80) {
        out.push_back(Key{byte, 0});
    } else if (byte >= 0xC2 && byte <= 0xDF) {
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
