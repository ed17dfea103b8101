#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_screen.h"
#include "host/recording/recording.h"

namespace vorn::app {

// Golden transcripts: a recording played on the headless host, and the screens it shows. Each
// step describes one wait for a key (the pauses shown before it, the cursor, the rows and their
// colours), or for a tune; the last step describes the screen at the end.

// Plays `recording` at once and describes every step; the run ends where the recording does. Throws
// RecordingError when the recording does not fit the game.
std::vector<std::string> play_transcript(const host::Recording& recording);

// The rows of `screen` with trailing blanks removed, each after its number, and its colours
// where they are not all light grey on black.
std::string describe_screen(const console::TextScreen& screen);

// A stored list of steps, each after a line "== step N".
std::vector<std::string> parse_steps(std::string_view text);
std::string format_steps(const std::vector<std::string>& steps);

// The command that stores the screens and plain streams of every transcript afresh, for a change
// of what the game shows that is intended.
constexpr std::string_view bless_command = "scripts/bless-transcripts.sh";

// Where `got` first differs from `want`, the steps stored in the file `stored`: the file, the
// step's number from 1 with both versions of it, and how to bless the change where it is
// intended; nothing when they are the same.
std::optional<std::string> divergence(const std::vector<std::string>& got,
                                      const std::vector<std::string>& want,
                                      const std::string& stored);

// The same for a plain stream `got` against the stream `want` stored in the file `stored`: the
// first line that differs, by its number from 1.
std::optional<std::string> stream_divergence(std::string_view got, std::string_view want,
                                             const std::string& stored);

}  // namespace vorn::app
