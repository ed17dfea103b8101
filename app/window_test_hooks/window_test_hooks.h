#pragma once

#include <memory>

#include "host/interface/host.h"
#include "host/window/window_host.h"

namespace vorn::app {

// The window program's hooks for tests, read from the environment and wrapped around the window:
//   VORN_WINDOW_SCRIPT gives keys (see key_script.h): its next group each time the game waits
//     for a key with none queued, and at the final screen.
//   VORN_WINDOW_SNAPSHOT=path writes the picture the window shows (host::shown_picture)
//     to `path` as a PPM image each time the game waits for a key, at the final screen and when
//     the window closes; it is written whole and then renamed, so a reader never sees half.
//   VORN_WINDOW_CLOSE_AFTER_MS=n closes the window as its close button would, n milliseconds
//     after it opened.
// Returns `window` itself when none is set. Throws host::StartError for a value it cannot use.
std::unique_ptr<host::Host> with_window_test_hooks(std::unique_ptr<host::WindowHost> window);

}  // namespace vorn::app
