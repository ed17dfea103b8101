#pragma once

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
    // they came in.
    double seconds = 0;
    std::vector<console::Key> keys;
    int line = 0;  // where it stands in its file, from 1
};

struct Recording {
    std::string name;  // the file it came from, for messages
    std::vector<RecordedEvent> events;
};

// A recording that does not parse, or does not fit the game; the message names the file and
// the line.
class RecordingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "name:line", where a message about a recording points; the name quoted.
std::string place_of(std::string_view name, int line);

// Reads the text format of docs/recording-format.md. Throws RecordingError at the first line
// that does not parse.
Recording parse_recording(std::string_view text, std::string name);

// The line of the text format for `event`, line end included.
std::string format_event(const RecordedEvent& event);

// Keys as the text format writes them: printable characters as themselves, "\r" Enter, "\e" Esc,
// "\b" Backspace, "\\" a backslash, "\xNN" any other character code, "\kNN" a key without a
// character and its scan code; a blank at either end as "\x20", so that it stays visible.
std::string format_keys(const std::vector<console::Key>& keys);

}  // namespace vorn::host
