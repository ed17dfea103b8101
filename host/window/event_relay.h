#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

#include "host/common/ending_signals.h"
#include "host/common/signal_pipe.h"

namespace vorn::host {

// Brings wake-ups and caught signals (every one that ends the run, see ending_signals.h) to the
// thread that waits for SDL events. SDL_PushEvent may be called from any thread but not from a
// signal handler, so wake() and the signal handlers only write to a descriptor, which is
// async-signal-safe; a helper thread watches the descriptors and pushes one event of `event_type()`
// for whatever arrived. Needs SDL's events initialised for as long as it lives; owns those signals
// meanwhile.
class EventRelay {
  public:
    EventRelay();
    ~EventRelay();
    EventRelay(const EventRelay&) = delete;
    EventRelay& operator=(const EventRelay&) = delete;

    // Any thread, async-signal-safe, never blocks.
    void wake() noexcept;
    std::uint32_t event_type() const { return event_type_; }
    // Called by the waiting thread for each event of `event_type()` it takes: the signal that
    // was caught, if one was.
    std::optional<int> received();

  private:
    void relay();

    SignalPipe signals_{ending_signals()};
    std::uint32_t event_type_;
    int wake_fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> event_queued_{false};
    std::atomic<int> caught_{0};
    std::thread helper_;
};

}  // namespace vorn::host
