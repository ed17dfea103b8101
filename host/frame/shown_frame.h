#pragma once

#include <chrono>

#include "host/frame/frame.h"
#include "host/interface/display.h"

namespace vorn::host {

// The frame a host shows, rendered again only when the display or the phase of its blinking
// parts has changed since.
class ShownFrame {
  public:
    // Renders `display` as it looks `since_start` after the blink clock started, unless the
    // frame held already looks so. True when the frame was rendered.
    bool update(const Display& display, std::chrono::nanoseconds since_start);

    const Frame& frame() const { return frame_; }
    // The parts of the display last updated that blink.
    Blinking blinking() const { return blinking_; }
    bool made() const { return made_; }

  private:
    Frame frame_;
    Blinking blinking_;
    bool made_ = false;
    bool graphics_ = false;
    std::uint64_t revision_ = 0;
    BlinkPhase phase_;
};

}  // namespace vorn::host
