#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/launch/command_line.h"
#include "host/interface/host.h"
#include "host/interface/mute.h"
#include "host/virtual_time/virtual_time.h"

namespace vorn::app {

// The host a program runs the game on, before a recording is wrapped around it.
struct BaseHost {
    std::unique_ptr<host::Host> host;
    // Set when pauses and tunes take no time: the sound is then ticked by it.
    host::VirtualTime* virtual_time = nullptr;
};

// What a program gives the launch besides its options.
struct Program {
    const char* name;
    Frontend frontend;
    // Opens the host. Called once, after `ask`.
    std::function<BaseHost(host::Mute& mute)> open_base;
    // Asks whether to go on with the kept game; called at most once, before open_base, with the
    // mute that open_base is given.
    std::function<bool(const std::string& question, host::Mute& mute)> ask;
    // Whether a person plays, at a terminal or a window: only then is the game kept.
    bool person_plays = true;
};

// Statuses of the recording options; the others are run_program's.
constexpr int status_cannot_open = 1;
constexpr int status_bad_recording = 4;

// Runs the game as `options` ask on the host that `program` opens: a recording played back into
// it (at once where it has virtual time, or unseen with --fast) and made of what the game is
// given, the sound muted or ticked by virtual time. The game a person plays is kept in the state
// folder as it goes, and the next start offers to go on with it: the kept record is played
// unseen, and the game then goes on from where it was left. A kept record that does not fit
// the game is set aside with one line. A recording to replay that cannot be read or does not
// parse, and a file to record to that cannot be made, are reported in one line before anything
// starts. The host that `open_base` makes switches the mute it is given with the mute key, where
// it has one; the sound output heeds it. Returns the exit status.
int launch(const Options& options, const Program& program);

}  // namespace vorn::app
