#pragma once

namespace vorn::host {

// Whatever runs the tick side of the game's tone generator while it lives: an audio device that
// makes the sound heard, or a ticker that keeps its timing silently. Made after the game and its
// host, and gone before them.
class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
};

}  // namespace vorn::host
