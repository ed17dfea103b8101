#include "host/headless/headless_host.h"

#include <algorithm>
#include <stdexcept>

#include "sound/tick_clock.h"

namespace vorn::host {

namespace {

std::vector<console::Key> keys_of(std::string_view text) {
    std::vector<console::Key> keys;
    for (char c : text)
        keys.push_back({static_cast<std::uint8_t>(c), 0});
    return keys;
}

}  // namespace

void HeadlessHost::type(std::string_view text) {
    script_.push_back(keys_of(text));
}

void HeadlessHost::type_ahead(std::string_view text) {
    for (console::Key key : keys_of(text))
        ahead_.push_back(key);
}

void HeadlessHost::present(const Display&) {}

void HeadlessHost::wait_for_key(const Display& display, console::KeyQueue& keys) {
    if (!keys.empty()) return;
    record(WaitKind::key, display);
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
    ahead_.clear();
    advance(duration);
}

void HeadlessHost::wait_for_sound(const Display& display, console::KeyQueue&,
                                  const std::function<bool()>& ready) {
    if (ready()) return;
    record(WaitKind::sound, display);
    if (!sound_tick_) throw std::logic_error("waiting for sound with no sound ticking");
    // A wait that never ends would be a fault of the sound model; bound it to a virtual hour.
    for (int i = 0; i < 3600 * 583; ++i) {
        now_ = std::max(now_, tick_start(ticks_ + 1));
        sound_tick_();
        ++ticks_;
        if (ready()) return;
    }
    throw std::logic_error("sound wait never ended");
}

double HeadlessHost::seconds_since_midnight() {
    if (clock_source_) return clock_source_();
    return clock_ + static_cast<double>(now_.count()) / 1e6;
}

void HeadlessHost::record(WaitKind kind, const Display& display) {
    if (!recording_) return;
    std::optional<pictures::Picture> graphics;
    if (display.graphics) graphics = display.graphics->picture();
    snapshots_.push_back(Snapshot{kind, now_, display.text, std::move(graphics)});
}

std::chrono::microseconds HeadlessHost::tick_start(std::uint64_t tick) {
    return std::chrono::ceil<std::chrono::microseconds>(sound::tick_start_time(tick));
}

void HeadlessHost::advance(std::chrono::microseconds duration) {
    now_ += duration;
    if (!sound_tick_) return;
    // Ticks are counted from the absolute time, so nothing drifts.
    while (tick_start(ticks_ + 1) <= now_) {
        sound_tick_();
        ++ticks_;
    }
}

}  // namespace vorn::host
