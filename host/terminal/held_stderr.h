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

    void release();
    // The real stderr, for a crash handler to bring back.
    int original_fd() const { return original_; }

  private:
    int original_ = -1;
    int held_ = -1;
};

}  // namespace vorn::host
