#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn::console {

// A key press: its character code (0 for keys without a character) and its PC scan code.
struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;

    friend bool operator==(const Key&, const Key&) = default;
};

namespace keys {
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t escape = 27;
constexpr std::uint8_t scan_left = 75;
}  // namespace keys

// The keys that type the bytes of `text`: each byte its own character code, with no scan code.
std::vector<Key> keys_of(std::string_view text);

// Keys pressed and not yet read, oldest first. Bounded, so that a flood of input cannot grow
// memory without end; keys beyond the bound are dropped.
class KeyQueue {
  public:
    static constexpr std::size_t capacity = 4096;

    // Returns false when the key was dropped because the queue is full.
    bool push(Key key);
    // Returns the oldest key without waiting; an empty result means none is queued.
    std::optional<Key> pop();
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }

  private:
    std::deque<Key> keys_;
};

}  // namespace vorn::console
