#include "host/recording/replay_host.h"

#include <algorithm>
#include <utility>

#include "console/key_queue.h"

namespace vorn::host {

namespace {

using Kind = RecordedEvent::Kind;

std::chrono::microseconds delay_of(const RecordedEvent& event) {
    return std::chrono::round<std::chrono::microseconds>(
        std::chrono::duration<double>(event.seconds));
}

}  // namespace

ReplayHost::ReplayHost(std::unique_ptr<Host> inner, Recording recording, Pace pace)
    : inner_(std::move(inner)), recording_(std::move(recording)), pace_(pace) {}

const RecordedEvent* ReplayHost::next() const {
    return finished() ? nullptr : &recording_.events[next_];
}

bool ReplayHost::unseen() {
    if (pace_ != Pace::unseen) return false;
    if (!finished()) return true;
    hand_over();
    return false;
}

void ReplayHost::hand_over() {
    if (pace_ != Pace::unseen) return;
    pace_ = Pace::at_once;
    if (hand_over_) std::exchange(hand_over_, nullptr)();
}

void ReplayHost::give(console::KeyQueue& keys) {
    for (const console::Key key : recording_.events[next_].keys)
        keys.push(key);
    ++next_;
}

void ReplayHost::part(const RecordedEvent& event, const char* what) const {
    throw Shutdown::reporting(status_does_not_fit,
                              place_of(recording_.name, event.line) + ": " + what);
}

void ReplayHost::present(const Display& display) {
    // Unseen, the screen is shown at the hand-over, which is a wait.
    if (pace_ != Pace::unseen) inner_->present(display);
}

void ReplayHost::wait_for_key(const Display& display, console::KeyQueue& keys) {
    // Keys of the recording still queued are read on unseen, as they were when it was made.
    if (pace_ == Pace::unseen && !keys.empty()) return;
    const bool playing_unseen = unseen();
    if (!keys.empty()) return;
    const RecordedEvent* event = next();
    if (event == nullptr) return inner_->wait_for_key(display, keys);
    if (event->kind == Kind::clock)
        part(*event, "the game waits for a key here, but the recording reads the clock");
    if (playing_unseen) return give(keys);
    if (pace_ == Pace::recorded && event->kind == Kind::key) {
        inner_->present(display);
        console::KeyQueue ignored;
        inner_->sleep(display, delay_of(*event), ignored);
    }
    give(keys);
    // The wrapped host sees the keys already queued: it shows the wait and returns at once.
    inner_->wait_for_key(display, keys);
}

void ReplayHost::sleep(const Display& display, std::chrono::microseconds duration,
                       console::KeyQueue& keys) {
    if (unseen()) {
        if (next()->kind == Kind::ahead) give(keys);
        return time_.advance(duration);
    }
    const RecordedEvent* event = next();
    if (event == nullptr) return inner_->sleep(display, duration, keys);
    console::KeyQueue ignored;
    if (event->kind != Kind::ahead) return inner_->sleep(display, duration, ignored);
    const auto at =
        pace_ == Pace::recorded ? std::min(delay_of(*event), duration) : decltype(duration){0};
    if (at.count() > 0) inner_->sleep(display, at, ignored);
    give(keys);
    inner_->sleep(display, duration - at, finished() ? keys : ignored);
}

void ReplayHost::wait_for_sound(const Display& display, console::KeyQueue& keys,
                                const std::function<bool()>& ready) {
    if (unseen()) {
        if (next()->kind == Kind::ahead) give(keys);
        return time_.run_sound_until(ready);
    }
    const RecordedEvent* event = next();
    if (event != nullptr && event->kind == Kind::ahead) give(keys);
    console::KeyQueue ignored;
    inner_->wait_for_sound(display, finished() ? keys : ignored, ready);
}

void ReplayHost::wake() noexcept {
    inner_->wake();
}

double ReplayHost::seconds_since_midnight() {
    if (finished()) return inner_->seconds_since_midnight();
    // Keys typed ahead were not read by the game before this reading, so the reading may pass
    // them; they stay queued for the next wait.
    auto& events = recording_.events;
    const auto reading =
        std::find_if(events.begin() + static_cast<std::ptrdiff_t>(next_), events.end(),
                     [](const RecordedEvent& e) { return e.kind != Kind::ahead; });
    if (reading == events.end() || reading->kind != Kind::clock)
        part(reading == events.end() ? events.back() : *reading,
             "the game reads the clock here, but the recording has keys");
    // Moved in front of them, so that a long run of keys ahead is not shifted at every reading.
    std::rotate(events.begin() + static_cast<std::ptrdiff_t>(next_), reading, reading + 1);
    return events[next_++].seconds;
}

void ReplayHost::leave_final_screen(const Display& display) {
    // A game that ends inside the recording is shown at its end.
    hand_over();
    inner_->leave_final_screen(display);
}

}  // namespace vorn::host
