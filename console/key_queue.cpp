#include "console/key_queue.h"

namespace vorn::console {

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
