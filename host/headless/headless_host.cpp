/*
 * Runs the game's waits without real input or delays: keys come from a script and time is a
 * virtual clock that the waits move on. Each wait records its screen before it delivers keys or
 * advances time, so a snapshot shows what the keys answered.
 */
#include "host/headless/headless_host.h"

namespace vorn::host {

void HeadlessHost::type(std::string_view text) {
    script_.push_back(console::keys_of(text));
}

void HeadlessHost::type_ahead(std::string_view text) {
    for (console::Key key : console::keys_of(text))
        ahead_.push_back(key);
}

void HeadlessHost::present(const Display&) {}

void HeadlessHost::wait_for_key(const Display& display, console::KeyQueue& keys) {
    record(WaitKind::key, display);
    // A loop, because an empty group queues nothing and the next one must then be taken. The
    // source is asked only once the script has run out.
    while (keys.empty()) {
        if (script_.empty() && source_) {
            if (auto more = source_()) script_.push_back(std::move(*more));
        }
        if (script_.empty()) throw Shutdown(script_ended_status);
        for (console::Key key : script_.front())
            keys.push(key);
        script_.pop_front();
    }
}

void HeadlessHost::sleep(const Display& display, std::chrono::microseconds duration,
                         console::KeyQueue& keys) {
    record(WaitKind::pause, display);
    for (console::Key key : ahead_)
        keys.push(key);
    // Cleared so that the keys arrive in one pause only.
    ahead_.clear();
    time_.advance(duration);
}

void HeadlessHost::wait_for_sound(const Display& display, console::KeyQueue&,
                                  const std::function<bool()>& ready) {
    // Checked before recording, so a wait that is already over leaves no snapshot.
    if (ready()) return;
    record(WaitKind::sound, display);
    time_.run_sound_until(ready);
}

double HeadlessHost::seconds_since_midnight() {
    if (clock_source_) return clock_source_();
    // Virtual microseconds become seconds: a start of 43200 and 2,500,000 passed read as 43202.5.
    return clock_ + static_cast<double>(time_.now().count()) / 1e6;
}

void HeadlessHost::record(WaitKind kind, const Display& display) {
    if (!recording_) return;
    std::optional<pictures::Picture> graphics;
    if (display.graphics) graphics = display.graphics->picture();
    snapshots_.push_back(Snapshot{kind, time_.now(), display.text, std::move(graphics)});
}

}  // namespace vorn::host
