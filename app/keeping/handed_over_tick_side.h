#pragma once

#include <memory>

#include "host/interface/tick_side.h"
#include "host/recording/replay_host.h"
#include "host/tick_sides/tick_sides.h"

namespace vorn::app {

// The tick side of a game that is first played unseen: the replay's own waits run the ticks,
// and the tick sides choose again when the replay hands the game over, taking up the sound
// where it is.
class HandedOverTickSide : public host::TickSide {
  public:
    HandedOverTickSide(host::ReplayHost& replay, std::unique_ptr<host::TickSides> sides);
    ~HandedOverTickSide() override;
    HandedOverTickSide(const HandedOverTickSide&) = delete;
    HandedOverTickSide& operator=(const HandedOverTickSide&) = delete;

  private:
    host::ReplayHost& replay_;
    std::unique_ptr<host::TickSides> sides_;
};

}  // namespace vorn::app
