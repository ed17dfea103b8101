#pragma once

#include <functional>
#include <string>

#include <termios.h>

namespace vorn::host {

// Runs `hand_back` (which gives the terminal back), then stops the process as a terminal stop
// would, and returns once it is continued.
void stop_now(const std::function<void()>& hand_back);

// While it lives, the signal of a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
// SIGSYS) first puts the terminal back into `modes`, writes `leave` (the sequence that ends the
// full-screen mode) to `terminal_fd`, waiting a moment at most for room, and brings stderr back to
// `stderr_fd`, with async-signal-safe calls only, then dies of the signal as it would have.
class CrashRestore {
  public:
    CrashRestore(const termios& modes, std::string leave, int terminal_fd, int stderr_fd);
    ~CrashRestore();
    CrashRestore(const CrashRestore&) = delete;
    CrashRestore& operator=(const CrashRestore&) = delete;
};

}  // namespace vorn::host
