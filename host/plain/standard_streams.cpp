/*
 * Carries the plain host's text over the process's standard streams and turns signals into the end
 * of a run. Both blocking loops, for a line and for a wait, take pending signals before anything
 * else and then sleep in a poll that includes the signal descriptor, so a signal interrupts either
 * one. Input bytes collect in one buffer from which lines are cut, while a separate event
 * descriptor lets other threads break a wait. Terminal modes changed at construction are put back
 * by the destructor.
 */
#include "host/plain/standard_streams.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "host/interface/host.h"

namespace vorn::host {

namespace {

// The signals that end the run, and SIGCONT, which says that the program was stopped and has
// been continued.
std::vector<int> watched_signals() {
    std::vector<int> signals = ending_signals();
    signals.push_back(SIGCONT);
    return signals;
}

// Standard output is the very terminal that standard input reads from.
bool output_is_input_terminal() {
    struct stat in {};
    struct stat out {};
    // Device numbers are compared, not descriptors, so two separately opened descriptors of one
    // terminal still match.
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 &&
           fstat(STDIN_FILENO, &in) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           in.st_rdev == out.st_rdev;
}

}  // namespace

StandardStreams::StandardStreams()
    : signals_(watched_signals()), wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    termios modes{};
    if (isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &modes) == 0) {
        // Without ICRNL the Enter key's carriage return would not become the '\n' that ends a
        // line. When all three flags are already set, both saved modes stay empty and the terminal
        // is never touched later.
        if ((modes.c_lflag & (ICANON | ECHO)) != (ICANON | ECHO) || (modes.c_iflag & ICRNL) == 0) {
            saved_modes_ = modes;
            modes.c_lflag |= ICANON | ECHO;
            modes.c_iflag |= ICRNL;
            line_modes_ = modes;
            tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        }
        echoed_ = output_is_input_terminal();
    }
}

StandardStreams::~StandardStreams() {
    if (saved_modes_) tcsetattr(STDIN_FILENO, TCSANOW, &*saved_modes_);
    if (wake_fd_ >= 0) close(wake_fd_);
}

void StandardStreams::write(std::string_view text) {
    while (!lost_ && !text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            // Set before throwing, so that writes made while the run shuts down do nothing. A
            // pending ending signal, such as SIGPIPE from a closed pipe, throws from
            // take_signals() and takes precedence over the error report.
            lost_ = true;
            take_signals();
            throw Shutdown::reporting(
                status_cannot_write,
                std::string("cannot write to standard output: ") + std::strerror(error));
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool StandardStreams::take_signals() {
    bool continued = false;
    while (const auto signal_number = signals_.take()) {
        if (*signal_number == SIGCONT) {
            // The shell may have set its own modes while the program was stopped.
            if (line_modes_) tcsetattr(STDIN_FILENO, TCSANOW, &*line_modes_);
            continued = true;
            continue;
        }
        if (*signal_number == SIGHUP) lost_ = true;
        throw Shutdown::by_signal(*signal_number, *signal_number == SIGHUP);
    }
    return continued;
}

// The count of the unfinished line carries over between reads. Of a 70,000-byte line the first
// 65,536 are kept and 4,464 dropped, but its '\n' is still stored, so the next line starts clean.
void StandardStreams::take_input(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            lines_ += '\n';
            unfinished_ = 0;
        } else if (unfinished_ < max_line) {
            lines_ += bytes[i];
            ++unfinished_;
        }
    }
}

std::optional<std::string> StandardStreams::read_line(const std::function<void()>& continued) {
    for (;;) {
        if (take_signals()) continued();
        const std::size_t end = lines_.find('\n');
        if (end != std::string::npos) {
            std::string line = lines_.substr(0, end);
            lines_.erase(0, end + 1);
            return line;
        }
        if (ended_) {
            if (lines_.empty()) return std::nullopt;
            unfinished_ = 0;
            return std::exchange(lines_, {});
        }
        std::array<pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {signals_.fd(), POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        // A hangup or error also goes on to read(), which reports the end; polling again would
        // return at once forever.
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
        std::array<char, 4096> bytes{};
        const ssize_t n = read(STDIN_FILENO, bytes.data(), bytes.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            ended_ = true;
            continue;
        }
        take_input(bytes.data(), static_cast<std::size_t>(n));
    }
}

void StandardStreams::wait(std::optional<Clock::time_point> deadline,
                           const std::function<bool()>& ready) {
    for (;;) {
        take_signals();
        if (ready()) return;
        const auto now = Clock::now();
        if (deadline && now >= *deadline) return;
        std::array<pollfd, 2> fds = {{{signals_.fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}}};
        timespec wait_for{};
        if (deadline) {
            // Rounded up so the sleep does not end just short of the deadline. 1.5 s left gives
            // tv_sec 1 and tv_nsec 500,000,000.
            const auto ns = std::chrono::ceil<std::chrono::nanoseconds>(*deadline - now).count();
            wait_for.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            wait_for.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        }
        ppoll(fds.data(), fds.size(), deadline ? &wait_for : nullptr, nullptr);
        // Reading resets the counter, without which the next ppoll would return immediately. A
        // wake() that lands between the ready() check and ppoll leaves the counter nonzero, so it
        // is not lost.
        if ((fds[1].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t r = read(wake_fd_, &count, sizeof count);
        }
    }
}

void StandardStreams::wake() noexcept {
    const std::uint64_t one = 1;
    // If the counter is full the nonblocking write fails, but a nonzero counter already wakes the
    // waiter.
    [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
}

}  // namespace vorn::host
