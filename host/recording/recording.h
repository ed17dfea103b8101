#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_queue.h"

namespace vorn::host {

// One event of a recording, in the order the game met it.
struct RecordedEvent {
    enum class Kind : std::uint8_t {
        clock,  // a reading of the clock
        key,    // keys that came while the game waited for a key
        ahead,  // keys that came during a pause or a tune, read later
    };
    Kind kind;
    // A clock reading in seconds since midnight; for keys, the seconds from the start of the wait
    // they came in, to the millisecond.
    double seconds = 0;
    std::vector<console::Key> keys;
    int line = 0;  // where it stands in its file, from 1
};

struct Recording {
    std::string name;  // the file it came from, for messages
    std::vector<RecordedEvent> events;
};

// A recording that does not parse, passes a bound, or does not fit the game; the message names
// the file and, where there is one, the line.
class RecordingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bounds of a recording. A line holds the keys of one wait, at most what the keyboard queue
// holds, each written in at most four characters, after its word and time. The whole holds about
// two days of play at a key a second, more than any game takes.
constexpr std::size_t max_keys_in_line = console::KeyQueue::capacity;
constexpr std::size_t max_line = 4 * max_keys_in_line + 64;
constexpr std::size_t max_recording = std::size_t{4} << 20;
// A clock reading lies below a day; a key comes at most a day after its wait began.
constexpr double seconds_per_day = 86400;

// "name:line", where a message about a recording points; the name quoted.
std::string place_of(std::string_view name, int line);

// The refusal of a recording longer than max_recording.
RecordingError too_long(std::string_view name);

// What becomes of a last line without a line end: a file written by hand may well end so, but
// so does a recording cut off while it was written, whose last line may then read as another
// event than the one begun.
enum class UnendedLine : std::uint8_t { read, dropped };

// Reads the text format of docs/recording-format.md line by line, from bytes given in pieces of
// any size, holding no more than one line besides the events read. Throws RecordingError at
// the first line that does not parse or passes a bound.
class RecordingReader {
  public:
    explicit RecordingReader(std::string name);

    void take(std::string_view bytes);
    // The end of the text.
    Recording finish(UnendedLine unended);

  private:
    void read_line(std::string_view line);

    Recording recording_;
    std::string unfinished_;  // the bytes of the line begun
    std::size_t total_ = 0;
    int number_ = 0;  // of the last line read
};

// The whole of `text` through a RecordingReader.
Recording parse_recording(std::string_view text, std::string name,
                          UnendedLine unended = UnendedLine::read);

// A clock reading as a recording keeps it: within the day, where a clock that has run past
// midnight or is broken gives something else.
double within_day(double seconds);

// The line of the text format for `event`, line end included. What lies outside the bounds is
// written as the nearest the format holds (a wait of more than a day as a day), so that what is
// written always reads back.
std::string format_event(const RecordedEvent& event);

// Keys as the text format writes them: printable characters as themselves, "\r" Enter, "\e" Esc,
// "\b" Backspace, "\\" a backslash, "\xNN" any other character code, "\kNN" a key without a
// character and its scan code; a blank at either end as "\x20", so that it stays visible.
std::string format_keys(const std::vector<console::Key>& keys);

}  // namespace vorn::host
