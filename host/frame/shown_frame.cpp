/*
 * Keeps the last rendered frame and calls render_display again only when the screen chosen, its
 * revision or the visible blink phase differs.
 */
#include "host/frame/shown_frame.h"

#include "pictures/graphics_screen.h"

namespace vorn::host {

bool ShownFrame::update(const Display& display, std::chrono::nanoseconds since_start) {
    blinking_ = blinking_parts(display);
    const BlinkPhase phase = visible_phase(blink_phase(since_start), blinking_);
    const bool graphics = display.graphics != nullptr;
    const std::uint64_t revision =
        graphics ? display.graphics->picture().revision() : display.text.revision();
    // The screen kind is compared too, because the two screens' revisions come from different
    // objects and could happen to be equal.
    if (made_ && graphics == graphics_ && revision == revision_ && phase == phase_) return false;
    frame_ = render_display(display, phase);
    made_ = true;
    graphics_ = graphics;
    revision_ = revision;
    phase_ = phase;
    return true;
}

}  // namespace vorn::host
