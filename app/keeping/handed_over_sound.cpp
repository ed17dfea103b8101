/*
 * Leaves `live_` empty until the replay hands the game over, and only then opens the sound output.
 */
#include "app/keeping/handed_over_sound.h"

namespace vorn::app {

HandedOverSound::HandedOverSound(host::ReplayHost& replay,
                                 std::function<std::unique_ptr<host::SoundOutput>()> open_live)
    : replay_(replay) {
    replay_.set_hand_over([this, open = std::move(open_live)] { live_ = open(); });
}

HandedOverSound::~HandedOverSound() {
    // The callback holds `this`, so it must not outlive the object.
    replay_.set_hand_over(nullptr);
}

}  // namespace vorn::app
