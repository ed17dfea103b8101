#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "host/interface/host.h"
#include "host/recording/recording.h"
#include "host/recording/recording_output.h"

namespace vorn::host {

// Wraps any host and writes, as the game goes, every key it is given with its time from the
// start of the wait it came in, and every reading of the clock, to `out` in the recording format.
// A write that fails ends the run with Shutdown(status_cannot_write). The game is given the clock
// readings as they are written, so a replay reads the very same. A recording that reaches the
// bound of the format stops there, whole, and says so once through `warn`; the game goes on.
class RecordingHost : public Host {
  public:
    static constexpr int status_cannot_write = 1;

    using Warn = std::function<void(const std::string& line)>;
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    // `name` names `out` in reports; `written` is what `out` already holds, in bytes. `now` times
    // the keys, so that a test can give them times that do not depend on the machine's load.
    RecordingHost(std::unique_ptr<Host> inner, std::unique_ptr<RecordingOutput> out,
                  std::string name, Warn warn = {}, std::size_t written = 0, Now now = &Clock::now);

    void present(const Display& display) override;
    void wait_for_key(const Display& display, console::KeyQueue& keys) override;
    void sleep(const Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override;
    void wait_for_sound(const Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override;
    void wake() noexcept override;
    double seconds_since_midnight() override;
    WaitTicks* wait_ticks() override { return inner_->wait_ticks(); }
    void leave_final_screen(const Display& display) override;

  private:
    // Moves the keys that came during a wait begun at `start` into `keys`, and writes them.
    void pass_on(RecordedEvent::Kind kind, Clock::time_point start, console::KeyQueue& came,
                 console::KeyQueue& keys);
    void write(const RecordedEvent& event);

    std::unique_ptr<Host> inner_;
    std::unique_ptr<RecordingOutput> out_;
    std::string name_;
    Warn warn_;
    std::size_t written_;
    Now now_;
    bool full_ = false;
};

}  // namespace vorn::host
