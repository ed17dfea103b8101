/*
 * Decodes terminal input one byte at a time, holding what is unfinished between calls. A `length_`
 * above zero means an escape sequence is being collected, and a `utf8_left_` above zero means a
 * character still lacks bytes; the two are never above zero together. Bytes outside both go to
 * feed_plain, which emits a key or starts one of them. Since a lone Esc looks like the start of a
 * sequence, the caller must call timeout() when input pauses.
 */
#include "host/terminal/key_decoder.h"

#include <charconv>

#include "host/cp437.h"
#include "host/pc_keys.h"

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
    // The numbers skip 16, so the offset changes: 15 gives F5 and 17 gives F6. 22 is skipped as
    // well, which puts F11 at 23.
    if (n >= 11 && n <= 15) return pc_keys::function_key(n - 10);  // F1-F5
    if (n >= 17 && n <= 21) return pc_keys::function_key(n - 11);  // F6-F10
    return std::nullopt;
}

// Keypad keys in application mode, sent as SS3 and a letter.
std::optional<Key> keypad_key(char final) {
    if (final == 'M') return pc_keys::enter;
    // The letters p to y stand for the digits in order, so 'r' gives '0' + 2, which is '2'.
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
    // Parameters before a letter are ignored, so "CSI 1;5A" is a plain cursor up.
    if (final != '~') return letter_key(final);
    int n = 0;
    // Parsing stops at the first character that is not a digit: "3;5" gives 3, so Delete with a
    // modifier is still Delete. An empty body or a number too large for an int gives no key.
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
            out.push_back(pc_keys::escape);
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
        // After Esc O the next byte always ends the sequence. Otherwise a byte from 0x40 up ends
        // it, but '[' is in that range too, so the Linux console form is tested first and waits
        // for its fourth byte.
        const bool final = ss3 || (linux_f_key ? length_ == 4 : length_ > 2 && byte >= 0x40);
        if (final) {
            finish_sequence(out);
        } else if (length_ == max_sequence) {
            length_ = 0;
        }
        return;
    }
    if (utf8_left_ > 0) {
        // The character was cut short. Its bytes are dropped, but this byte is not part of it and
        // may be a key or an Esc of its own.
        if ((byte & 0xC0) != 0x80) {
            utf8_left_ = 0;
            feed_plain(byte, out);
            return;
        }
        // Each further byte adds six bits: for C3 A9 the lead byte leaves 3, and (3 << 6) | 0x29
        // is 0xE9.
        utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
        if (--utf8_left_ > 0) return;
        // The minimum turns away characters written with more bytes than they need, such as E0 80
        // 80, which decodes to 0 where three bytes must give at least 0x800. Surrogates and values
        // past the end of Unicode are dropped too.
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
    // Only an Esc on its own becomes a key; a sequence that got further, even just "Esc [",
    // vanishes.
    if (length_ == 1) out.push_back(pc_keys::escape);
    length_ = 0;
    utf8_left_ = 0;
}

void KeyDecoder::finish_sequence(std::vector<Key>& out) {
    const std::string_view sequence = this->sequence();
    // Cleared once the view is taken, so that the next byte starts afresh whether or not a key
    // comes of this sequence.
    length_ = 0;
    const char final = sequence.back();
    std::optional<Key> key;
    if (sequence[1] == 'O') {
        key = keypad_key(final);
    } else if (sequence.size() == 4 && sequence[2] == '[') {
        if (final >= 'A' && final <= 'E') key = pc_keys::function_key(final - 'A' + 1);  // F1-F5
    } else {
        // Takes off the two introducing bytes and the final one: "Esc [ 3 ~" has size 4, which
        // leaves "3".
        key = csi_key(sequence.substr(2, sequence.size() - 3), final);
    }
    if (key) out.push_back(*key);
}

void KeyDecoder::feed_plain(std::uint8_t byte, std::vector<Key>& out) {
    if (byte == 0x1b) {
        length_ = 0;
        append(byte);
    } else if (byte == '\r' || byte == '\n') {
        // CR and LF each count, so a CR LF pair gives two Enters.
        out.push_back(pc_keys::enter);
    } else if (byte == 0x08 || byte == 0x7f) {
        out.push_back(pc_keys::backspace);
    } else if (byte == '\t') {
        out.push_back(pc_keys::tab);
    } else if (byte < 0x80) {
        // The remaining control bytes pass through as their own codes, so Ctrl-A arrives as code
        // 1.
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
