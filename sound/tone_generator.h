#pragma once

#include <atomic>
#include <cstdint>

#include "sound/sound_entry.h"
#include "sound/sound_queue.h"

namespace vorn::sound {

// What one tick step changed, as far as a waiting game thread can tell.
enum class TickEvent : std::uint8_t {
    none,      // the phase goes on with more than 10 fast ticks left, or the generator is idle
    near_end,  // the phase has just come down to 10 fast ticks left
    entry,     // an entry was taken from the queue and its sounding part began
    silence,   // the silent part of the current entry began
    idle,      // the generator stopped
};

// Told on the game thread whenever the generator may have work again, so that a tick side that
// rests while the generator is dormant can start ticking. Never blocks for long.
class TickWaker {
  public:
    virtual ~TickWaker() = default;
    virtual void wake_ticks() noexcept = 0;
};

// The square-wave tone generator and its queue. The game thread appends entries and reads the
// progress; the tick side runs tick() once per fast tick and owns the phase state, so the two
// share only atomics. A start takes effect at the next tick step, as the hardware's would at its
// next interrupt; a stop is carried out by the tick side as soon as it looks (take_stop), which
// a renderer does at every sample.
class ToneGenerator {
  public:
    // Phases with at most this many fast ticks left count as all but finished.
    static constexpr std::uint32_t near_end_ticks = 10;

    // Game thread. Appends `entry` and starts the generator if it is idle; returns false,
    // changing nothing, when the queue holds 32 entries.
    bool append(const SoundEntry& entry) noexcept;
    // Game thread. Starts the generator if it is idle and anything is queued.
    void start() noexcept {
        enabled_.store(true, std::memory_order_release);
        if (waker_ != nullptr) waker_->wake_ticks();
    }
    // Game thread. Stops the generator at once; what is still queued stays for the next start.
    void stop() noexcept;
    // Game thread. True when an entry can be appended without waiting.
    bool has_room() const noexcept { return queue_.size() < SoundQueue::capacity; }
    // Game thread. True when nothing is queued and the phase being played has at most 10 fast
    // ticks left (an idle generator has none).
    bool all_but_finished() const noexcept;
    // Game thread. True when the generator runs no more and will not start by itself: all that
    // was queued has sounded, or it was stopped.
    bool idle() const noexcept;
    std::size_t queued() const noexcept { return queue_.size(); }

    // Tick side: one fast tick. Never blocks, locks or allocates.
    TickEvent tick() noexcept;
    // Tick side, between tick steps: carries out a stop the game thread asked for. True when it
    // stopped the generator. Never blocks, locks or allocates.
    bool take_stop() noexcept;
    // Tick side: the pitch being produced, 36 while silent or idle.
    std::uint16_t divisor() const noexcept { return divisor_; }
    bool running() const noexcept { return running_.load(std::memory_order_relaxed); }
    // Tick side: nothing to do until the game thread starts the generator again, so the tick
    // side may rest until its TickWaker is told.
    bool dormant() const noexcept;
    // The one tick side that rests while dormant; set before any sound, cleared before it goes.
    void set_tick_waker(TickWaker* waker) noexcept { waker_ = waker; }
    // Tick side: the entry taken last.
    const SoundEntry& current() const noexcept { return current_; }

  private:
    void begin(const SoundEntry& entry) noexcept;
    void halt() noexcept;

    SoundQueue queue_;
    // Written by the game thread.
    std::atomic<bool> enabled_{false};
    std::atomic<bool> stop_requested_{false};
    // Written by the tick side, read by the game thread.
    std::atomic<bool> running_{false};
    std::atomic<std::uint32_t> phase_left_{0};
    TickWaker* waker_ = nullptr;
    // Tick side only.
    std::uint16_t divisor_ = silent_divisor;
    std::uint16_t pending_silence_ = 0;
    SoundEntry current_{};
};

}  // namespace vorn::sound
