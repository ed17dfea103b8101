#include "host/terminal/signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace vorn::host {

namespace {

constexpr std::array fatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Signal handlers can reach only static storage; these belong to the one live CrashRestore.
termios crash_modes{};
std::array<char, 256> crash_leave{};
std::size_t crash_leave_length = 0;
int crash_terminal = -1;
int crash_stderr = -1;
std::array<struct sigaction, fatal.size()> previous_fatal{};

long milliseconds_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1'000'000;
}

// The terminal may still be taking a large frame when the crash comes, so a write that would
// block waits for room, but never longer than a terminal that reads would need.
void write_within(int fd, const char* bytes, std::size_t length) {
    constexpr long budget_ms = 500;
    const long deadline = milliseconds_now() + budget_ms;
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
        const long left = deadline - milliseconds_now();
        pollfd room{fd, POLLOUT, 0};
        if (left <= 0 || poll(&room, 1, static_cast<int>(left)) <= 0 ||
            (room.revents & POLLOUT) == 0)
            return;
    }
}

extern "C" void on_fatal(int signal_number) {
    const int saved_errno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &crash_modes);
    write_within(crash_terminal, crash_leave.data(), crash_leave_length);
    errno = saved_errno;
    if (crash_stderr >= 0) dup2(crash_stderr, STDERR_FILENO);
    // SA_RESETHAND has put the default action back; raising again ends the process by it.
    raise(signal_number);
}

}  // namespace

void stop_now(const std::function<void()>& hand_back) {
    // Other processes of the job may have stopped already and the shell taken the terminal
    // back; handing it back must not stop the game a first time in the middle.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous_ttou {};
    sigaction(SIGTTOU, &ignore, &previous_ttou);
    hand_back();
    sigaction(SIGTTOU, &previous_ttou, nullptr);
    // The default action for the moment of the stop, so that the shell sees a stopped job.
    struct sigaction ours {};
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(SIGTSTP, &default_action, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

CrashRestore::CrashRestore(const termios& modes, std::string leave, int terminal_fd,
                           int stderr_fd) {
    crash_modes = modes;
    // The crash may have cut a frame off inside a sequence or a string (an image's); the string
    // terminator ends either, and means nothing on its own.
    leave.insert(0, "\x1b\\");
    crash_leave_length = std::min(leave.size(), crash_leave.size());
    std::memcpy(crash_leave.data(), leave.data(), crash_leave_length);
    crash_terminal = terminal_fd;
    crash_stderr = stderr_fd;
    struct sigaction action {};
    action.sa_handler = on_fatal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < fatal.size(); ++i)
        sigaction(fatal[i], &action, &previous_fatal[i]);
}

CrashRestore::~CrashRestore() {
    for (std::size_t i = 0; i < fatal.size(); ++i)
        sigaction(fatal[i], &previous_fatal[i], nullptr);
    crash_terminal = -1;
    crash_stderr = -1;
}

}  // namespace vorn::host
