#pragma once

#include <functional>
#include <memory>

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

// Statuses of the recording options; the others are run_program's.
constexpr int status_cannot_open = 1;
constexpr int status_bad_recording = 4;

// Runs the game as `options` ask on the host that `open_base` makes: a recording played back
// into it (at once where it has virtual time) and made of what the game is given, the sound
// muted or ticked by virtual time. A recording to replay that cannot be read or does not parse,
// and a file to record to that cannot be made, are reported in one line before anything
// starts. The host that `open_base` makes switches `mute` with the mute key, where it has one;
// the sound output heeds it. Returns the exit status.
int launch(const char* name, const Options& options,
           const std::function<BaseHost(host::Mute& mute)>& open_base);

}  // namespace vorn::app
