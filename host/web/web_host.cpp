/*
 * Puts the game's screens on the page and suspends the game between events. The waiting calls
 * share the loop in wait, which draws, takes keys, runs sound ticks and tests its condition before
 * each page::wait. The picture, blink phase and last question persist across calls, so a turn with
 * nothing new repaints nothing.
 */
#include "host/web/web_host.h"

#include <algorithm>

#include "console/key_queue.h"
#include "host/common/local_time.h"
#include "host/frame/placement.h"
#include "host/web/page.h"

namespace vorn::host {

namespace {

// Enlarged frames stay within this many pixels a side, well inside what canvases allow.
constexpr int max_enlarged = 8192;

void take_keys(console::KeyQueue& keys) {
    for (int key = page::take_key(); key != page::no_key; key = page::take_key())
        keys.push(page::unpacked(key));
}

}  // namespace

void WebHost::draw(const Display& display) {
    const bool changed = shown_.update(display, Clock::now() - blink_start_);
    // Asked before the test below, so a changed screen does not leave the resize unread.
    const bool resized = page::take_resized();
    if (!changed && !resized) return;
    const Frame& frame = shown_.frame();
    // A resize alone reuses the last bytes and only places them anew; a frame of 64,000 pixels
    // takes 256,000 bytes.
    if (changed) {
        rgba_.clear();
        rgba_.reserve(frame.pixels.size() * 4);
        for (const Rgb& pixel : frame.pixels)
            rgba_.insert(rgba_.end(), {pixel.r, pixel.g, pixel.b, 255});
    }
    const auto place = page::crisp() ? place_frame_crisp : place_frame;
    const Placement placement =
        place(frame.width, frame.height, page::output_width(), page::output_height(), max_enlarged);
    page::show(rgba_, frame.width, frame.height, placement);
}

void WebHost::tell(const Display& display) {
    const std::string text = listener_.update(display);
    std::string question = listener_.prompt_again();
    // A changed question goes out even without new text, including a change to an empty one.
    if (text.empty() && question == question_) return;
    question_ = std::move(question);
    page::tell(text, question_);
}

void WebHost::tell_given(const Display& display, console::KeyQueue& keys) {
    std::vector<console::Key> given;
    // The keys are read by popping them all, then pushed back in the same order, so the queue ends
    // as it began.
    while (const auto key = keys.pop())
        given.push_back(*key);
    for (const console::Key key : given)
        keys.push(key);
    const std::string text = listener_.given(display, given, false);
    question_ = listener_.prompt_again();
    page::tell(text, question_);
}

void WebHost::wait(const Display& display, console::KeyQueue& keys,
                   std::optional<Clock::time_point> deadline, const std::function<bool()>& done) {
    tell(display);
    for (;;) {
        draw(display);
        take_keys(keys);
        std::optional<Clock::time_point> wake_at = deadline;
        // Ticks run before done() so that a condition they fulfil ends the wait in this turn, not
        // after another suspension.
        if (sound_) {
            if (const auto tick_due = sound_->run_due_ticks())
                wake_at = wake_at ? std::min(*wake_at, *tick_due) : *tick_due;
        }
        if (done()) return;
        const auto now = Clock::now();
        if (deadline && now >= *deadline) return;
        if (shown_.blinking().any()) {
            const auto blink = now + until_blink_change(now - blink_start_);
            wake_at = wake_at ? std::min(*wake_at, blink) : blink;
        }
        // A time already past becomes 0: a tick due 3 ms ago gives max(0, -3). With no time to
        // wake at, the value is -1.
        const double timeout_ms =
            wake_at
                ? std::max(0.0, std::chrono::duration<double, std::milli>(*wake_at - now).count())
                : -1.0;
        page::wait(timeout_ms);
    }
}

void WebHost::present(const Display& display) {
    draw(display);
    tell(display);
}

void WebHost::wait_for_key(const Display& display, console::KeyQueue& keys) {
    // Keys typed ahead skip the wait, so the screen is told here; otherwise wait does that itself.
    if (keys.empty())
        wait(display, keys, std::nullopt, [&keys] { return !keys.empty(); });
    else
        tell(display);
    tell_given(display, keys);
}

void WebHost::sleep(const Display& display, std::chrono::microseconds duration,
                    console::KeyQueue& keys) {
    wait(display, keys, Clock::now() + duration, [] { return false; });
}

void WebHost::wait_for_sound(const Display& display, console::KeyQueue& keys,
                             const std::function<bool()>& ready) {
    wait(display, keys, std::nullopt, ready);
}

void WebHost::tick_in_waits(sound::ToneGenerator* generator) {
    // Destroying the old WebSound unhooks it from its generator, which must therefore still exist;
    // null then leaves no ticks in the waits.
    sound_.reset();
    if (generator != nullptr) sound_.emplace(*generator);
}

double WebHost::seconds_since_midnight() {
    return local_seconds_since_midnight();
}

void WebHost::leave_final_screen(const Display& display) {
    page::offer_again();
    console::KeyQueue ignored;
    wait(display, ignored, std::nullopt, [] { return page::again_asked(); });
}

}  // namespace vorn::host
