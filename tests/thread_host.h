/*
 * Lets sound code be tested with real threads: a thread waiting for sound sleeps until another
 * calls wake, then checks its condition again. Display and sleep calls do nothing, and waiting for
 * a key throws.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "host/interface/host.h"
#include "sound/music_player.h"

namespace vorn::sound {

// A host whose sound waits block on a condition variable until woken.
class ThreadHost : public host::Host {
  public:
    void present(const host::Display&) override {}
    void wait_for_key(const host::Display&, console::KeyQueue&) override {
        throw std::logic_error("no keys here");
    }
    void sleep(const host::Display&, std::chrono::microseconds, console::KeyQueue&) override {}
    void wait_for_sound(const host::Display&, console::KeyQueue&,
                        const std::function<bool()>& ready) override {
        block_until(ready);
    }
    void wake() noexcept override {
        const std::lock_guard lock(mutex_);
        ++wakes_;
        woken_.notify_all();
    }
    double seconds_since_midnight() override { return 0; }

    WaitUntil waiter() {
        // The returned function keeps a pointer to this host, so the host must outlive it.
        return [this](const std::function<bool()>& ready) { block_until(ready); };
    }

  private:
    void block_until(const std::function<bool()>& ready) {
        std::unique_lock lock(mutex_);
        // `ready` runs with the mutex held, so it must not call wake itself. A wake that comes
        // after the check blocks until the wait releases the mutex, so it is not missed.
        while (!ready()) {
            const std::uint64_t seen = wakes_;
            woken_.wait(lock, [&] { return wakes_ != seen; });
        }
    }

    std::mutex mutex_;
    std::condition_variable woken_;
    std::uint64_t wakes_ = 0;
};

}  // namespace vorn::sound
