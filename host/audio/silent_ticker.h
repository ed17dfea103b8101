#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/host.h"
#include "host/sound_output.h"
#include "sound/tone_generator.h"

namespace vorn::host {

// Runs the tone generator's tick step on a thread of its own, with no sound, for machines
// without an audio device. Tick n falls 2048 × n periods of the 1,193,182 Hz clock after the
// start, by a monotonic clock; after a late wake the missed ticks are run at once, so nothing
// drifts. Calls host.wake() whenever a tick changed what a waiter watches. While the generator
// is dormant the thread sleeps until the game starts it again.
class SilentTicker : public SoundOutput, private sound::TickWaker {
  public:
    // Ticks are run in batches of this many, to wake up less often.
    static constexpr int ticks_per_wake = 4;

    SilentTicker(sound::ToneGenerator& generator, Host& host);
    // Stops the thread and waits for it.
    ~SilentTicker() override;
    SilentTicker(const SilentTicker&) = delete;
    SilentTicker& operator=(const SilentTicker&) = delete;

  private:
    void wake_ticks() noexcept override;
    void run(const std::stop_token& stop);

    sound::ToneGenerator& generator_;
    Host& host_;
    std::mutex mutex_;
    std::condition_variable_any woken_up_;
    bool woken_ = false;
    std::jthread thread_;
};

}  // namespace vorn::host
