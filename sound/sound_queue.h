#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "sound/sound_entry.h"

namespace vorn::sound {

// First in, first out, at most 32 entries; one producer thread (the game) and one consumer
// thread (the sound tick). Lock-free and allocation-free on both sides; never blocks.
class SoundQueue {
  public:
    static constexpr std::size_t capacity = 32;

    // Producer. Returns false, changing nothing, when the queue is full.
    bool push(const SoundEntry& entry) noexcept {
        const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == capacity) return false;
        slots_[tail % capacity] = entry;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer. The oldest entry, left in the queue; empty when there is none.
    std::optional<SoundEntry> front() const noexcept {
        const std::uint32_t head = head_.load(std::memory_order_relaxed);
        if (tail_.load(std::memory_order_acquire) == head) return std::nullopt;
        return slots_[head % capacity];
    }

    // Consumer. Removes the oldest entry; the queue must not be empty. Everything the consumer
    // wrote before is visible to a producer that then sees the freed place.
    void pop() noexcept {
        head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    // Either side.
    std::size_t size() const noexcept {
        const std::uint32_t head = head_.load(std::memory_order_acquire);
        return tail_.load(std::memory_order_acquire) - head;
    }
    bool empty() const noexcept { return size() == 0; }

  private:
    std::array<SoundEntry, capacity> slots_{};
    // Free-running counts of entries taken and entries put; they differ by at most capacity.
    alignas(64) std::atomic<std::uint32_t> head_{0};
    alignas(64) std::atomic<std::uint32_t> tail_{0};
};

}  // namespace vorn::sound
