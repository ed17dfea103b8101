#pragma once

#include <csignal>
#include <optional>
#include <vector>

namespace vorn::host {

// Owns `signals` while it lives: their handlers only write the signal number to a pipe, which
// the host's waits watch. The previous handlers come back on destruction. One lives at a time.
// Throws StartError when the pipe cannot be made.
class SignalPipe {
  public:
    explicit SignalPipe(std::vector<int> signals);
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    int fd() const;
    // The next signal caught and not yet taken, without waiting.
    std::optional<int> take();

  private:
    std::vector<int> signals_;
    std::vector<struct sigaction> previous_;
};

}  // namespace vorn::host
