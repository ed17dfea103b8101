#pragma once

namespace vorn::host {

// While it lives, standard error goes nowhere: a library looking for an audio device or a
// display reports every driver it tries and fails with, and none of that is the game's to show.
// Standard error belongs to the whole process, so whatever another thread writes meanwhile goes
// with it; keep the span short. A failed setup leaves standard error as it was.
class MessagesAside {
  public:
    MessagesAside();
    // Puts standard error back.
    ~MessagesAside();
    MessagesAside(const MessagesAside&) = delete;
    MessagesAside& operator=(const MessagesAside&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace vorn::host
