#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_queue.h"
#include "console/text_screen.h"
#include "host/interface/host.h"
#include "host/virtual_time/virtual_time.h"
#include "pictures/graphics_screen.h"

namespace vorn::host {

// What the game was waiting for when a screen was shown.
enum class WaitKind : std::uint8_t { key, pause, sound };

// One screen as the player saw it at a wait.
struct Snapshot {
    WaitKind kind;
    std::chrono::microseconds at;  // virtual time when the wait began
    console::TextScreen text;
    std::optional<pictures::Picture> graphics;  // while the graphics screen is shown
};

// Virtual time and scripted keys. Each wait for a key delivers the next scripted group of keys
// (a typed line, a single key press); when the script is used up the run ends with Shutdown.
// Pauses advance the virtual clock at once. Screens seen at each wait are recorded, at a wait for
// a key even when keys are already queued (a replay delivers its keys so).
class HeadlessHost : public Host {
  public:
    static constexpr int script_ended_status = 99;

    // Keys delivered at one wait for a key. In `text`, '\r' is Enter.
    void type(std::string_view text);
    // A typed line and Enter, delivered at one wait.
    void type_line(std::string_view line) { type(std::string(line) + '\r'); }
    void press(console::Key key) { script_.push_back({key}); }
    void press_group(std::vector<console::Key> keys) { script_.push_back(std::move(keys)); }
    // Keys that arrive during the next pause, before any question reads them.
    void type_ahead(std::string_view text);
    // Called for more keys whenever the script is used up; an empty result ends the run.
    void set_key_source(std::function<std::optional<std::vector<console::Key>>()> source) {
        source_ = std::move(source);
    }
    // Called once for every sound tick that virtual time passes.
    void set_sound_tick(std::function<void()> tick) { time_.set_sound_tick(std::move(tick)); }

    void set_clock(double seconds_since_midnight) { clock_ = seconds_since_midnight; }
    // Each reading of the clock calls `source` instead; virtual time is not added.
    void set_clock_source(std::function<double()> source) { clock_source_ = std::move(source); }
    void set_recording(bool on) { recording_ = on; }

    const std::vector<Snapshot>& snapshots() const { return snapshots_; }
    void clear_snapshots() { snapshots_.clear(); }
    std::chrono::microseconds now() const { return time_.now(); }
    std::uint64_t sound_ticks() const { return time_.sound_ticks(); }

    void present(const Display& display) override;
    void wait_for_key(const Display& display, console::KeyQueue& keys) override;
    void sleep(const Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override;
    void wait_for_sound(const Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override;
    void wake() noexcept override {}
    double seconds_since_midnight() override;
    WaitTicks* wait_ticks() override { return &time_; }

    // When sound tick `tick` starts, in virtual time rounded up to a microsecond.
    static std::chrono::microseconds tick_start(std::uint64_t tick) {
        return VirtualTime::tick_start(tick);
    }

  private:
    void record(WaitKind kind, const Display& display);

    std::deque<std::vector<console::Key>> script_;
    std::vector<console::Key> ahead_;
    std::function<std::optional<std::vector<console::Key>>()> source_;
    std::function<double()> clock_source_;
    std::vector<Snapshot> snapshots_;
    VirtualTime time_;
    double clock_ = 43200.0;
    bool recording_ = true;
};

}  // namespace vorn::host
