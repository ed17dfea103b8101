#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "host/interface/host.h"
#include "host/recording/recording.h"
#include "host/virtual_time/virtual_time.h"

namespace vorn::host {

// Wraps any host and gives the game the keys and clock readings of a recording, in order, then
// hands the game to the wrapped host's own keys and clock. Keys that the player presses while
// the recording plays are ignored. At the recorded pace each key comes as long after the start
// of its wait as it did when it was recorded; at once, every key comes at the wait it belongs to
// without any waiting of the replay's own. Unseen, nothing is shown and the wrapped host is not
// waited in until the recording is used up and the game has read the keys it queued: pauses
// and tunes pass on a virtual time of the replay's own, which ticks the sound; the first wait
// after that goes on to the wrapped host, which shows the screen as the game then stands. Keys that
// came during a pause or a tune come at the next pause or tune, or at the next wait for a key.
//
// When the game and the recording part (the game reads the clock where the recording has keys,
// or waits for a key where it reads the clock) the run ends with Shutdown(status_does_not_fit)
// and a report that names the file and line.
class ReplayHost : public Host {
  public:
    static constexpr int status_does_not_fit = 4;
    enum class Pace : std::uint8_t { recorded, at_once, unseen };

    ReplayHost(std::unique_ptr<Host> inner, Recording recording, Pace pace);

    // True once the game has been given every event of the recording.
    bool finished() const { return next_ == recording_.events.size(); }

    // Unseen: called once, on the game thread, just before the first call that goes on to the
    // wrapped host. Until then the replay's own waits keep the time, and run the sound's ticks.
    void set_hand_over(std::function<void()> hand_over) { hand_over_ = std::move(hand_over); }

    void present(const Display& display) override;
    void wait_for_key(const Display& display, console::KeyQueue& keys) override;
    void sleep(const Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override;
    void wait_for_sound(const Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override;
    void wake() noexcept override;
    double seconds_since_midnight() override;
    // The time the replay passes in while it plays unseen.
    VirtualTime& unseen_time() { return time_; }
    // Unseen, the replay's own time, until the hand-over.
    WaitTicks* wait_ticks() override {
        return pace_ == Pace::unseen ? &time_ : inner_->wait_ticks();
    }
    void leave_final_screen(const Display& display) override;

  private:
    const RecordedEvent* next() const;
    // True while the game is played unseen; hands over once the recording is used up.
    bool unseen();
    void hand_over();
    // Queues the next event's keys and moves on.
    void give(console::KeyQueue& keys);
    [[noreturn]] void part(const RecordedEvent& event, const char* what) const;

    std::unique_ptr<Host> inner_;
    Recording recording_;
    std::size_t next_ = 0;
    Pace pace_;
    VirtualTime time_;
    std::function<void()> hand_over_;
};

}  // namespace vorn::host
