#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/launch/command_line.h"
#include "host/interface/host.h"
#include "host/interface/mute.h"

namespace vorn::app {

// Statuses of the recording options; the others are run_program's.
constexpr int status_cannot_open = 1;
constexpr int status_bad_recording = 4;

// What a program gives the launch besides its options.
struct Program {
    const char* name;
    Frontend frontend;
    // Opens the host the game runs on, before a recording is wrapped around it; a host with a
    // mute key switches `mute`. Called once, after `ask`.
    std::function<std::unique_ptr<host::Host>(host::Mute& mute)> open_base;
    // Asks whether to go on with the kept game; called at most once, before open_base, with the
    // mute that open_base is given.
    std::function<bool(const std::string& question, host::Mute& mute)> ask;
    // Whether a person plays, at a terminal or a window: only then is the game kept.
    bool person_plays = true;
};

// Runs the game as `options` ask on the host that `program` opens: a recording played back into
// it (at once where its waits keep a time of their own, or unseen with --fast) and made of what
// the game is given, with the tick side that host::TickSides chooses (silent where muted). The
// game a person plays is kept in the state folder as it goes, and the next start offers to go on
// with it: the kept record is played unseen, and the game then goes on from where it was left.
// A kept record that does not fit the game is set aside with one line. A recording to replay
// that cannot be read or does not parse, and a file to record to that cannot be made, are
// reported in one line before anything starts. The host that `open_base` makes switches the
// mute with the mute key, where it has one; the tick side heeds it. Returns the exit status.
int launch(const Options& options, const Program& program);

}  // namespace vorn::app
