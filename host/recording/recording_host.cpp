/*
 * Stands between the game and the host it wraps, and records what that host gives. Each wait hands
 * the inner host an empty queue, so that pass_on can tell the keys of this wait from those queued
 * before, give them to the game and write them as one event. Keys and clock readings both end in
 * write, which counts the bytes and stops for good at the bound of the format.
 */
#include "host/recording/recording_host.h"

#include "base/quote.h"

namespace vorn::host {

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, std::unique_ptr<RecordingOutput> out,
                             std::string name, Warn warn, std::size_t written, Now now)
    : inner_(std::move(inner)),
      out_(std::move(out)),
      name_(std::move(name)),
      warn_(std::move(warn)),
      written_(written),
      now_(std::move(now)) {}

void RecordingHost::present(const Display& display) {
    inner_->present(display);
}

void RecordingHost::wait_for_key(const Display& display, console::KeyQueue& keys) {
    // Keys already queued need no wait: the inner host is not called and no event is written.
    if (!keys.empty()) return;
    const Clock::time_point start = now_();
    console::KeyQueue came;
    inner_->wait_for_key(display, came);
    pass_on(RecordedEvent::Kind::key, start, came, keys);
}

void RecordingHost::sleep(const Display& display, std::chrono::microseconds duration,
                          console::KeyQueue& keys) {
    const Clock::time_point start = now_();
    console::KeyQueue came;
    inner_->sleep(display, duration, came);
    pass_on(RecordedEvent::Kind::ahead, start, came, keys);
}

void RecordingHost::wait_for_sound(const Display& display, console::KeyQueue& keys,
                                   const std::function<bool()>& ready) {
    const Clock::time_point start = now_();
    console::KeyQueue came;
    inner_->wait_for_sound(display, came, ready);
    pass_on(RecordedEvent::Kind::ahead, start, came, keys);
}

void RecordingHost::wake() noexcept {
    inner_->wake();
}

double RecordingHost::seconds_since_midnight() {
    // Brought within the day before it is either written or returned, so that both have the same
    // number: 90000 becomes 3600 for the game too.
    const double seconds = within_day(inner_->seconds_since_midnight());
    write(RecordedEvent{RecordedEvent::Kind::clock, seconds, {}, 0});
    return seconds;
}

void RecordingHost::leave_final_screen(const Display& display) {
    inner_->leave_final_screen(display);
}

void RecordingHost::pass_on(RecordedEvent::Kind kind, Clock::time_point start,
                            console::KeyQueue& came, console::KeyQueue& keys) {
    if (came.empty()) return;
    // All keys of a wait share one time, taken once the inner host has returned.
    RecordedEvent event{kind, std::chrono::duration<double>(now_() - start).count(), {}, 0};
    while (const auto key = came.pop()) {
        event.keys.push_back(*key);
        keys.push(*key);
    }
    write(event);
}

void RecordingHost::write(const RecordedEvent& event) {
    // Stays set, so that a shorter event cannot slip in after one that was left out.
    if (full_) return;
    const std::string line = format_event(event);
    // Checked with the whole line before any of it is written, so the recording never ends in a
    // cut line. Reaching the bound exactly is allowed, as the reader refuses only what is longer.
    if (written_ + line.size() > max_recording) {
        full_ = true;
        if (warn_)
            warn_("the recording " + quote(name_, quote_longest_name) + " stops here, at " +
                  std::to_string(written_) + " bytes");
        return;
    }
    if (const auto reason = out_->write(line))
        throw Shutdown::reporting(
            status_cannot_write,
            "cannot write the recording to " + quote(name_, quote_longest_name) + ": " + *reason);
    // Counted only once `out_` has taken the line, on top of what it held at the start.
    written_ += line.size();
}

}  // namespace vorn::host
