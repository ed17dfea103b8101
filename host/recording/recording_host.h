#pragma once

#include <chrono>
#include <memory>

#include "host/interface/host.h"
#include "host/recording/record_sink.h"
#include "host/recording/recording.h"

namespace vorn::host {

// Wraps any host and writes, as the game goes, every key it is given with its time from the
// start of the wait it came in, and every reading of the clock, to `sink` in the recording
// format, each event as it happens.
class RecordingHost : public Host {
  public:
    RecordingHost(std::unique_ptr<Host> inner, std::unique_ptr<RecordSink> sink);

    void present(const Display& display) override;
    void wait_for_key(const Display& display, console::KeyQueue& keys) override;
    void sleep(const Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override;
    void wait_for_sound(const Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override;
    void wake() noexcept override;
    double seconds_since_midnight() override;
    void leave_final_screen(const Display& display) override;

  private:
    using Clock = std::chrono::steady_clock;

    // Moves the keys that came during a wait begun at `start` into `keys`, and writes them.
    void pass_on(RecordedEvent::Kind kind, Clock::time_point start, console::KeyQueue& came,
                 console::KeyQueue& keys);
    void write(const RecordedEvent& event);

    std::unique_ptr<Host> inner_;
    std::unique_ptr<RecordSink> sink_;
};

}  // namespace vorn::host
