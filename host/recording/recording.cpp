/*
 * Turns the text of a recording into events, and events back into text. Bytes enter through
 * RecordingReader::take, which cuts them into lines; read_line numbers each line and hands it to
 * parse_line, whose LineError it turns into a RecordingError that names the place. finish comes
 * last, as it settles the line still open and moves the recording out. format_event goes the other
 * way and brings times into the range that parsing accepts.
 */
#include "host/recording/recording.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/quote.h"

namespace vorn::host {

namespace {

// Carries only the reason, since the parsing functions know neither file nor line; read_line
// catches it and adds both.
struct LineError {
    std::string message;
};

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// `at` may lie at the end of `text`, so the length is checked before a digit is read. "4F" gives 4
// * 16 + 15 = 79.
std::uint8_t hex_byte(std::string_view text, std::size_t at) {
    if (at + 2 <= text.size()) {
        const auto high = hex_digit(text[at]);
        const auto low = hex_digit(text[at + 1]);
        if (high && low) return static_cast<std::uint8_t>(*high * 16 + *low);
    }
    throw LineError{"\\x and \\k take two hex digits"};
}

std::vector<console::Key> parse_keys(std::string_view text) {
    std::vector<console::Key> keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Taken as unsigned, a byte from 0x80 up is refused as above 0x7E. A blank passes and is a
        // key like another.
        if (c < 0x20 || c > 0x7E)
            throw LineError{"a byte that is not printable ASCII; write it as \\xNN"};
        if (c != '\\') {
            keys.push_back({c, 0});
            continue;
        }
        if (++i == text.size()) throw LineError{"a backslash at the end of the line"};
        switch (text[i]) {
            case 'r':
                keys.push_back({console::keys::enter, 0});
                break;
            case 'e':
                keys.push_back({console::keys::escape, 0});
                break;
            case 'b':
                keys.push_back({console::keys::backspace, 0});
                break;
            case '\\':
                keys.push_back({'\\', 0});
                break;
            case 'x':
                // hex_byte reads the two characters after the letter. i then moves onto the second
                // of them, and the loop's own step goes past it: in "\x41b" i goes from 1 to 3,
                // then to 4, the "b".
                keys.push_back({hex_byte(text, i + 1), 0});
                i += 2;
                break;
            case 'k':
                // Code 0 marks a key that has only a scan code; format_keys picks "\k" by the same
                // test.
                keys.push_back({0, hex_byte(text, i + 1)});
                i += 2;
                break;
            default:
                throw LineError{"unknown escape \\" + quote(text.substr(i, 1))};
        }
    }
    if (keys.empty()) throw LineError{"no keys"};
    // The bound on the line's length does not cover this: it leaves room for four characters a
    // key, so keys of one character each could pass the limit within it.
    if (keys.size() > max_keys_in_line)
        throw LineError{"more than " + std::to_string(max_keys_in_line) + " keys in one line"};
    return keys;
}

// The C locale's way with numbers on this thread while it lives. Decimal numbers are read and
// written in it: the program's locale may have another decimal point, not every standard library
// has the floating-point forms of from_chars and to_chars, and streams, which take a locale of
// their own, would double the size of the web build.
class NumbersInTheCLocale {
  public:
    // c_ is set first, in the order of the members, because before_ is what uselocale returns when
    // c_ takes over. Where newlocale fails, the thread keeps the locale it has.
    NumbersInTheCLocale()
        : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))),
          before_(c_ != static_cast<locale_t>(nullptr) ? uselocale(c_) : nullptr) {}
    ~NumbersInTheCLocale() {
        if (c_ == static_cast<locale_t>(nullptr)) return;
        // The former locale goes back first, as a locale still in use must not be freed.
        uselocale(before_);
        freelocale(c_);
    }
    NumbersInTheCLocale(const NumbersInTheCLocale&) = delete;
    NumbersInTheCLocale& operator=(const NumbersInTheCLocale&) = delete;

  private:
    locale_t c_;
    locale_t before_;
};

// Digits with an optional fraction: no sign, exponent or other spelling.
std::optional<double> read_number(std::string_view text) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string digits(text);
    const NumbersInTheCLocale c_numbers;
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    // strtod stops at the first character it cannot use, so only an end at the last character
    // means that all was read. Empty text would pass that test with the value 0.
    if (digits.empty() || end != digits.c_str() + digits.size()) return std::nullopt;
    return value;
}

// Enough for any double to read back exactly in fixed notation.
constexpr int max_decimals = 340;

// Digits with an optional fraction; a number too large for a double reads as infinity.
double parse_seconds(std::string_view text) {
    std::size_t digits = 0;
    std::size_t points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
        } else if (text[i] == '.' && points == 0 && i > 0 && i + 1 < text.size()) {
            ++points;
        } else {
            digits = 0;
            break;
        }
    }
    if (digits == 0) throw LineError{"'" + quote(text) + "' is not a number of seconds"};
    // Text that could not be read becomes infinity too, which the upper bounds in parse_line
    // refuse.
    return read_number(text).value_or(HUGE_VAL);
}

// Splits at the first blank: "clock 12.5" gives "clock" and "12.5". Without a blank the whole line
// is the word and the rest is empty, which parse_seconds or the search for keys then refuses.
RecordedEvent parse_line(std::string_view line) {
    const std::size_t blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    const std::string_view rest = blank == std::string_view::npos ? "" : line.substr(blank + 1);
    RecordedEvent event{};
    if (word == "clock") {
        event.kind = RecordedEvent::Kind::clock;
        event.seconds = parse_seconds(rest);
        // 86400 itself is refused here but accepted for keys, since format_seconds writes a longer
        // wait as exactly 86400.
        if (event.seconds >= seconds_per_day)
            throw LineError{"a clock reading lies below 86400 seconds"};
        return event;
    }
    if (word == "key" || word == "ahead") {
        event.kind = word == "key" ? RecordedEvent::Kind::key : RecordedEvent::Kind::ahead;
        const std::size_t end = rest.find(' ');
        if (end == std::string_view::npos) throw LineError{"no keys"};
        const double seconds = parse_seconds(rest.substr(0, end));
        if (seconds > seconds_per_day)
            throw LineError{"keys come at most 86400 seconds after their wait began"};
        // To the millisecond, as format_seconds writes it: 1.2346 becomes 1.235.
        event.seconds = std::round(seconds * 1000) / 1000;
        // Everything after the second blank is keys, further blanks included: "key 1 a b" holds
        // "a", a blank and "b".
        event.keys = parse_keys(rest.substr(end + 1));
        return event;
    }
    throw LineError{"'" + quote(word) + "' is not clock, key or ahead"};
}

// Anything not at least 0, NaN included, is written as 0, and anything above a day as a day.
std::string format_seconds(double seconds) {
    // Milliseconds are as close as a player's keys come.
    const double fitting = seconds >= 0 ? std::min(seconds, seconds_per_day) : 0;
    const auto ms = static_cast<long long>(std::llround(fitting * 1000));
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 keeps the leading zeros of the fraction: 1.05 seconds are 1050 ms, the
        // remainder 50 becomes "1050", then "050", and without its last zero "05".
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += "." + fraction;
    }
    return text;
}

std::string format_clock(double reading) {
    const double seconds = within_day(reading);
    // The shortest text that reads back as the same number, so a replay seeds exactly alike.
    for (int decimals = 0;; ++decimals) {
        // A reading below a day has at most five digits before the point.
        char text[8 + max_decimals];
        {
            const NumbersInTheCLocale c_numbers;
            // Rounding may give 86400, still five digits; with the point, 340 decimals and the
            // terminator that takes 347 of the 348 bytes.
            std::snprintf(text, sizeof text, "%.*f", decimals, seconds);
        }
        if (read_number(text) == seconds || decimals == max_decimals) return text;
    }
}

}  // namespace

std::string place_of(std::string_view name, int line) {
    return quote(name, quote_longest_name) + ":" + std::to_string(line);
}

RecordingError too_long(std::string_view name) {
    return RecordingError(quote(name, quote_longest_name) + ": longer than " +
                          std::to_string(max_recording) + " bytes, more than a game takes");
}

// 90000 becomes 3600; a negative, infinite or NaN reading becomes 0. The result lies below 86400,
// as parse_line demands of a clock reading.
double within_day(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return 0;
    return std::fmod(seconds, seconds_per_day);
}

RecordingReader::RecordingReader(std::string name) : recording_{std::move(name), {}} {}

// A line that lies whole in one piece is read in place; one spread over several is joined in
// unfinished_ first. After "key 1 a\nkey" the bytes "key" wait there until " 2 b\n" completes
// them.
void RecordingReader::take(std::string_view bytes) {
    total_ += bytes.size();
    if (total_ > max_recording) throw too_long(recording_.name);
    for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos;) {
        // Leaves the refusal to the check below, which is sure to throw: `bytes` still holds the
        // whole of this line.
        if (unfinished_.size() + end > max_line) break;
        if (unfinished_.empty()) {
            read_line(bytes.substr(0, end));
        } else {
            unfinished_.append(bytes.substr(0, end));
            read_line(unfinished_);
            unfinished_.clear();
        }
        bytes.remove_prefix(end + 1);
    }
    // Checked for a line with no end yet as well, so unfinished_ cannot grow past max_line. The
    // line is not counted yet, hence number_ + 1.
    if (unfinished_.size() + bytes.size() > max_line)
        throw RecordingError(place_of(recording_.name, number_ + 1) + ": longer than " +
                             std::to_string(max_line) + " bytes");
    unfinished_.append(bytes);
}

Recording RecordingReader::finish(UnendedLine unended) {
    if (!unfinished_.empty() && unended == UnendedLine::read) read_line(unfinished_);
    unfinished_.clear();
    return std::move(recording_);
}

// Blank lines and comments are counted too, so that the numbers in messages match the file.
void RecordingReader::read_line(std::string_view line) {
    ++number_;
    // Takes lines ended by "\r\n"; one that holds nothing but "\r" counts as empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') return;
    try {
        RecordedEvent event = parse_line(line);
        event.line = number_;
        recording_.events.push_back(std::move(event));
    } catch (const LineError& error) {
        throw RecordingError(place_of(recording_.name, number_) + ": " + error.message);
    }
}

Recording parse_recording(std::string_view text, std::string name, UnendedLine unended) {
    RecordingReader reader(std::move(name));
    reader.take(text);
    return reader.finish(unended);
}

std::string format_keys(const std::vector<console::Key>& keys) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const console::Key key = keys[i];
        // A single key stands at both ends, so a blank alone is written as "\x20".
        const bool at_an_end = i == 0 || i + 1 == keys.size();
        if (key.code == 0) {
            text += "\\k";
            // The high four bits come first, then the low four: 75 is 4 * 16 + 11, written "4B".
            text += hex[key.scan >> 4];
            text += hex[key.scan & 0xF];
        } else if (key.code == console::keys::enter) {
            text += "\\r";
        } else if (key.code == console::keys::escape) {
            text += "\\e";
        } else if (key.code == console::keys::backspace) {
            text += "\\b";
        } else if (key.code == '\\') {
            text += "\\\\";
        } else if (key.code > 0x20 && key.code < 0x7F) {
            text += static_cast<char>(key.code);
        } else if (key.code == ' ' && !at_an_end) {
            text += ' ';
        } else {
            text += "\\x";
            text += hex[key.code >> 4];
            text += hex[key.code & 0xF];
        }
    }
    return text;
}

std::string format_event(const RecordedEvent& event) {
    switch (event.kind) {
        case RecordedEvent::Kind::clock:
            return "clock " + format_clock(event.seconds) + "\n";
        case RecordedEvent::Kind::key:
            return "key " + format_seconds(event.seconds) + " " + format_keys(event.keys) + "\n";
        case RecordedEvent::Kind::ahead:
            return "ahead " + format_seconds(event.seconds) + " " + format_keys(event.keys) + "\n";
    }
    // Reached only with a value outside the enumeration, as each kind returns above.
    return {};
}

}  // namespace vorn::host
