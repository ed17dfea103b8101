#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/keeping/keeping.h"

namespace vorn::app {

// Which program reads the command line: `vorn` in a terminal, or `vorn-window`.
enum class Frontend : std::uint8_t { terminal, window };

struct Options {
    bool mute = false;   // no sound device; the sound keeps its timing
    bool plain = false;  // the game as a stream of lines (terminal only)
    // With plain: pauses and tunes take no time; else the replay is played at once, unseen.
    bool fast = false;
    std::optional<std::string> record;  // the file to record the game to
    std::optional<std::string> replay;  // the recording to play back first
    bool save = true;                   // the game a person plays is kept, to be continued
    KeptChoice kept = KeptChoice::ask;  // --continue, --new
};

constexpr int status_usage = 2;

// What the command line asks for: the options to run with, or else the status to exit with at
// once after `out` is printed on stdout and `err` on stderr.
struct CommandLine {
    std::optional<Options> options;
    int status = 0;
    std::string out;
    std::string err;
};

// Reads the options with getopt_long and prints nothing itself: an option it does not know, or an
// argument that is not an option, leaves in `err` one line saying so, its text quoted, and the
// hint to --help.
CommandLine parse_command_line(int argc, char* argv[], Frontend frontend);

// Prints what a command line that asks for no game answers (`out` on stdout, `err` on stderr)
// and returns the status to exit with: its own, or 1 where stdout cannot be written, as said on
// stderr.
int answer_at_once(const CommandLine& line, Frontend frontend);

// The line that points to --help.
std::string usage_hint(Frontend frontend);

}  // namespace vorn::app
