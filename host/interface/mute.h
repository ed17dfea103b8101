#pragma once

#include <atomic>

namespace vorn::host {

// The player's choice to hear the game's sound or not. The host that takes the mute key switches
// it on the game thread at any moment; the sound output reads it on its own thread and silences
// what it plays at once. The game's sound goes on meanwhile, its timing unchanged.
class Mute {
  public:
    bool on() const noexcept { return on_.load(std::memory_order_relaxed); }
    void set(bool on) noexcept { on_.store(on, std::memory_order_relaxed); }
    void toggle() noexcept { set(!on()); }
    // For the sound's renderer, which knows nothing of hosts.
    const std::atomic<bool>& flag() const noexcept { return on_; }

  private:
    std::atomic<bool> on_{false};
};

}  // namespace vorn::host
