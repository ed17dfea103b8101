#pragma once

#include <functional>
#include <memory>

#include "host/interface/host.h"
#include "host/interface/tick_side.h"
#include "sound/tone_generator.h"

namespace vorn::app {

using HostFactory = std::function<std::unique_ptr<host::Host>()>;
// Makes the tick side of the game's tone generator (host::open_tick_side); without one, no
// sound ticks.
using TickSideFactory =
    std::function<std::unique_ptr<host::TickSide>(sound::ToneGenerator&, host::Host&)>;

// Runs the whole game on the host that `open_host` makes, with the tick side that
// `open_tick_side` makes, and returns the program's exit status: 0 after the farewell, the status
// of a Shutdown (its report, if any, on stderr), 5 after a fatal error and 1 when the host cannot
// start (open_host throws StartError) or anything else fails to be set up. Reports go to stderr
// as one line that begins with `name`, after the host has handed the display back. A Shutdown by
// a signal does not return: the program then dies by that signal. Closed standard descriptors
// are first opened onto /dev/null. `ended`, when given, is called once the game has come to its
// own end and its sound has played out, before its last screen is left.
int run_program(const char* name, const HostFactory& open_host,
                const TickSideFactory& open_tick_side, const std::function<void()>& ended = {});

}  // namespace vorn::app
