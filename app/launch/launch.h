#pragma once

#include <functional>
#include <memory>

#include "app/launch/command_line.h"
#include "host/interface/host.h"
#include "host/interface/mute.h"

namespace vorn::app {

// Statuses of the recording options; the others are run_program's.
constexpr int status_cannot_open = 1;
constexpr int status_bad_recording = 4;

// The host a program runs the game on, before a recording is wrapped around it; a host with a
// mute key switches `mute`.
using BaseHostFactory = std::function<std::unique_ptr<host::Host>(host::Mute& mute)>;

// Runs the game as `options` ask on the host that `open_base` makes: a recording played back
// into it (at once where its waits keep a time of their own) and made of what the game is
// given, with the tick side that host::TickSides chooses (silent where muted). A recording to
// replay that cannot be read or does not parse, and a file to record to that cannot be made, are
// reported in one line before anything starts. The host that `open_base` makes switches `mute`
// with the mute key, where it has one; the tick side heeds it. Returns the exit status.
int launch(const char* name, const Options& options, const BaseHostFactory& open_base);

}  // namespace vorn::app
