/*
 * Makes key presses from text, and holds queued ones in arrival order: push adds at the back until
 * the capacity is reached, pop takes from the front.
 */
#include "console/key_queue.h"

namespace vorn::console {

std::vector<Key> keys_of(std::string_view text) {
    std::vector<Key> keys;
    keys.reserve(text.size());
    for (const char c : text)
        keys.push_back({static_cast<std::uint8_t>(c), 0});
    return keys;
}

bool KeyQueue::push(Key key) {
    if (keys_.size() >= capacity) return false;
    keys_.push_back(key);
    return true;
}

std::optional<Key> KeyQueue::pop() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace vorn::console
