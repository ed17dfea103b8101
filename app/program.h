#pragma once

#include <functional>
#include <memory>

#include "host/host.h"

namespace vorn::app {

// Runs the whole game on the host that `open_host` makes, and returns the program's exit
// status: 0 after the farewell, the status of a Shutdown, 5 after a fatal error and 1 when the
// host cannot start (open_host throws StartError). Reports go to stderr as one line that begins
// with `name`, after the host has handed the display back.
int run_program(const char* name, const std::function<std::unique_ptr<host::Host>()>& open_host);

}  // namespace vorn::app
