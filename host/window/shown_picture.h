#pragma once

#include "host/frame/frame.h"
#include "host/window/window_host.h"

namespace vorn::host {

// The picture `window` shows as enlarged by its whole-number first scaling step, before the
// smooth one; the frame itself where the renderer enlarges in one step. For the window program's
// test hooks, which compare it with the screen the game shows; the game never needs it.
Frame shown_picture(WindowHost& window);

}  // namespace vorn::host
