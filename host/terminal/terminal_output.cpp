/*
 * Gathers what is written to a stdio stream over an in-memory file and passes it to the terminal
 * without depending on the terminal to keep up. Bytes move from the stream to the file, then to a
 * queue, and from there to the descriptor in as many partial writes as it takes. Both sending
 * methods share one non-waiting write step and differ in what ends their wait: a readable
 * interrupt descriptor or a time limit.
 */
#include "host/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "host/interface/host.h"

namespace vorn::host {

namespace {

// Compares device numbers, since a path that opens may still lead to a different device.
bool same_terminal(int fd, int other) {
    struct stat a {};
    struct stat b {};
    return isatty(fd) == 1 && fstat(fd, &a) == 0 && fstat(other, &b) == 0 && a.st_rdev == b.st_rdev;
}

// A descriptor of the terminal open on `terminal` with an open file description of its own, so
// that it can be made non-blocking without touching the shell's. -1 where the terminal cannot be
// opened again.
int open_own_terminal(int terminal) {
    std::array<char, 256> name{};
    const std::string self = "/proc/self/fd/" + std::to_string(terminal);
    std::array<const char*, 2> paths = {self.c_str(), nullptr};
    if (ttyname_r(terminal, name.data(), name.size()) == 0) paths[1] = name.data();
    for (const char* path : paths) {
        if (path == nullptr) continue;
        const int fd = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (same_terminal(fd, terminal)) return fd;
        close(fd);
    }
    return -1;
}

}  // namespace

TerminalOutput::TerminalOutput(int terminal) {
    memory_fd_ = memfd_create("vorn-frame", MFD_CLOEXEC);
    if (memory_fd_ < 0) throw StartError::from_errno("cannot make the frame buffer");
    stream_ = fdopen(memory_fd_, "w");
    if (stream_ == nullptr) {
        // Built before the close, which could overwrite errno.
        const StartError error = StartError::from_errno("cannot make the frame buffer");
        close(memory_fd_);
        throw error;
    }
    terminal_fd_ = open_own_terminal(terminal);
    if (terminal_fd_ < 0) {
        // The descriptor itself, watched with a poll before each write instead.
        terminal_fd_ = fcntl(terminal, F_DUPFD_CLOEXEC, 3);
        terminal_blocks_ = true;
    }
    if (terminal_fd_ < 0) {
        const StartError error = StartError::from_errno("cannot write to the terminal");
        std::fclose(stream_);
        throw error;
    }
}

TerminalOutput::~TerminalOutput() {
    // Also closes the memory file's descriptor, which the stream owns.
    std::fclose(stream_);
    close(terminal_fd_);
}

void TerminalOutput::collect() {
    std::fflush(stream_);
    // After the flush, the file position equals the bytes written since the last rewind.
    const off_t written = lseek(memory_fd_, 0, SEEK_CUR);
    if (written <= 0) return;
    const std::size_t start = queued_.size();
    queued_.resize(start + static_cast<std::size_t>(written));
    const ssize_t got = pread(memory_fd_, queued_.data() + start, queued_.size() - start, 0);
    // With 100 bytes queued and 40 written, the queue grows to 140; a read of only 30 trims it to
    // 130, and a failed one back to 100.
    queued_.resize(start + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    lseek(memory_fd_, 0, SEEK_SET);
}

// Collecting first keeps these bytes behind anything already written to the stream.
void TerminalOutput::add(std::string_view bytes) {
    collect();
    queued_.append(bytes);
}

// True means the queue is now empty; false means the terminal is full and `sent_` marks where to
// resume.
bool TerminalOutput::write_some() {
    while (sent_ < queued_.size()) {
        if (terminal_blocks_) {
            pollfd ready{terminal_fd_, POLLOUT, 0};
            if (poll(&ready, 1, 0) == 0) return false;
        }
        const ssize_t n = write(terminal_fd_, queued_.data() + sent_, queued_.size() - sent_);
        if (n > 0) {
            sent_ += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return false;
        } else {
            // The terminal is gone; its reader will find out.
            break;
        }
    }
    queued_.clear();
    sent_ = 0;
    return true;
}

bool TerminalOutput::send(int interrupt) {
    collect();
    while (!write_some()) {
        std::array<pollfd, 2> fds = {{{terminal_fd_, POLLOUT, 0}, {interrupt, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            drop();
            return true;
        }
        // The interrupt counts only while the terminal has nothing to report; the unsent rest
        // stays queued for a later call.
        if (fds[0].revents == 0 && (fds[1].revents & POLLIN) != 0) return false;
    }
    return true;
}

void TerminalOutput::send_within(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    collect();
    const auto deadline = Clock::now() + limit;
    while (!write_some()) {
        // Rounded up, so 0.4 ms left waits 1 ms instead of counting as expired.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            drop();
            return;
        }
        pollfd ready{terminal_fd_, POLLOUT, 0};
        poll(&ready, 1, static_cast<int>(left));
    }
}

void TerminalOutput::drop() {
    // Takes in the stream's pending bytes too, or they would go out with the next send.
    collect();
    queued_.clear();
    sent_ = 0;
}

}  // namespace vorn::host
