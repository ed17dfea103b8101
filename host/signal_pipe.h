#pragma once

#include <optional>

namespace vorn::host {

// Owns SIGINT, SIGTERM, SIGHUP and SIGWINCH while it lives: their handlers only write the signal
// number to a pipe, which the host's waits watch. The previous handlers come back on
// destruction.
class SignalPipe {
  public:
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    int fd() const;
    // The next signal caught and not yet taken, without waiting.
    std::optional<int> take();
};

}  // namespace vorn::host
