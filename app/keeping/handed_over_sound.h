#pragma once

#include <functional>
#include <memory>

#include "host/interface/sound_output.h"
#include "host/recording/replay_host.h"

namespace vorn::app {

// The sound of a game that is first played unseen: the replay ticks it on its own virtual time,
// and the program's sound output, which `open_live` makes, takes over when the replay hands the
// game over.
class HandedOverSound : public host::SoundOutput {
  public:
    HandedOverSound(host::ReplayHost& replay,
                    std::function<std::unique_ptr<host::SoundOutput>()> open_live);
    ~HandedOverSound() override;
    HandedOverSound(const HandedOverSound&) = delete;
    HandedOverSound& operator=(const HandedOverSound&) = delete;

  private:
    host::ReplayHost& replay_;
    std::unique_ptr<host::SoundOutput> live_;
};

}  // namespace vorn::app
