#pragma once

namespace vorn::host {

// While it lives, whatever is written to stderr is kept aside instead of landing on the screen;
// release() puts stderr back and writes out what was kept.
class HeldStderr {
  public:
    HeldStderr();
    ~HeldStderr() { release(); }
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // After a hangup (`terminal_lost`) what was kept is dropped where stderr is a terminal, since
    // nothing more may be written to it.
    void release(bool terminal_lost = false);
    // The real stderr, for a crash handler to bring back.
    int original_fd() const { return original_; }

  private:
    int original_ = -1;
    int held_ = -1;
    bool to_terminal_ = false;
};

}  // namespace vorn::host
