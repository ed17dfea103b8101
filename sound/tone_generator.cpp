#include "sound/tone_generator.h"

#include <algorithm>

namespace vorn::sound {

bool ToneGenerator::append(const SoundEntry& entry) noexcept {
    if (!queue_.push(entry)) return false;
    start();
    return true;
}

void ToneGenerator::stop() noexcept {
    enabled_.store(false, std::memory_order_relaxed);
    stop_requested_.store(true, std::memory_order_release);
}

bool ToneGenerator::all_but_finished() const noexcept {
    // The queue is read first: the tick side sets a new phase before it frees the place, so an
    // empty queue seen here comes with that phase's length.
    if (!queue_.empty()) return false;
    if (stop_requested_.load(std::memory_order_acquire)) return true;
    return phase_left_.load(std::memory_order_acquire) <= near_end_ticks;
}

bool ToneGenerator::idle() const noexcept {
    const bool will_start = enabled_.load(std::memory_order_relaxed) && !queue_.empty();
    if (will_start) return false;
    return stop_requested_.load(std::memory_order_acquire) ||
           !running_.load(std::memory_order_acquire);
}

bool ToneGenerator::dormant() const noexcept {
    if (running() || stop_requested_.load(std::memory_order_acquire)) return false;
    return !enabled_.load(std::memory_order_acquire) || queue_.empty();
}

bool ToneGenerator::take_stop() noexcept {
    if (!stop_requested_.load(std::memory_order_relaxed)) return false;
    if (!stop_requested_.exchange(false, std::memory_order_acq_rel) || !running()) return false;
    halt();
    return true;
}

TickEvent ToneGenerator::tick() noexcept {
    const TickEvent event = take_stop() ? TickEvent::idle : TickEvent::none;
    if (!running()) {
        // Starting sets a phase of one fast tick, which this step ends at once.
        if (!enabled_.load(std::memory_order_acquire)) return event;
        const auto next = queue_.front();
        if (!next) return event;
        begin(*next);
        return TickEvent::entry;
    }
    const std::uint32_t left = phase_left_.load(std::memory_order_relaxed);
    if (left > 1) {
        phase_left_.store(left - 1, std::memory_order_release);
        return left - 1 == near_end_ticks ? TickEvent::near_end : TickEvent::none;
    }
    if (pending_silence_ > 0) {
        divisor_ = silent_divisor;
        phase_left_.store(pending_silence_, std::memory_order_release);
        pending_silence_ = 0;
        return TickEvent::silence;
    }
    if (const auto next = queue_.front()) {
        begin(*next);
        return TickEvent::entry;
    }
    halt();
    return TickEvent::idle;
}

void ToneGenerator::begin(const SoundEntry& entry) noexcept {
    current_ = entry;
    divisor_ = std::max(entry.divisor, silent_divisor);
    pending_silence_ = entry.off_ticks;
    phase_left_.store(std::max<std::uint32_t>(entry.on_ticks, 1), std::memory_order_release);
    running_.store(true, std::memory_order_release);
    queue_.pop();
}

void ToneGenerator::halt() noexcept {
    divisor_ = silent_divisor;
    pending_silence_ = 0;
    phase_left_.store(0, std::memory_order_release);
    running_.store(false, std::memory_order_release);
}

}  // namespace vorn::sound
