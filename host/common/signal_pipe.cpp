/*
 * Turns caught signals into bytes that a poll loop can read. The constructor makes the pipe and
 * then installs one handler for each signal; the handler writes the number, and take() reads it
 * back in ordinary code.
 */
#include "host/common/signal_pipe.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "host/interface/host.h"

namespace vorn::host {

namespace {

// Signal handlers can reach only static storage; this belongs to the one live SignalPipe.
int pipe_fds[2] = {-1, -1};

extern "C" void on_caught(int signal_number) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal_number);
    [[maybe_unused]] const ssize_t written = write(pipe_fds[1], &byte, 1);
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::vector<int> signals)
    : signals_(std::move(signals)), previous_(signals_.size()) {
    // Non-blocking at both ends: a full pipe cannot stall the handler, and take() returns nothing
    // when the pipe is empty.
    if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0)
        throw StartError::from_errno("cannot make the signal pipe");
    struct sigaction action {};
    action.sa_handler = on_caught;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < signals_.size(); ++i)
        sigaction(signals_[i], &action, &previous_[i]);
}

SignalPipe::~SignalPipe() {
    // Handlers go back before the pipe closes, so none writes to a closed descriptor.
    for (std::size_t i = 0; i < signals_.size(); ++i)
        sigaction(signals_[i], &previous_[i], nullptr);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    pipe_fds[0] = pipe_fds[1] = -1;
}

int SignalPipe::fd() const {
    return pipe_fds[0];
}

std::optional<int> SignalPipe::take() {
    unsigned char byte = 0;
    if (read(pipe_fds[0], &byte, 1) == 1) return byte;
    return std::nullopt;
}

}  // namespace vorn::host
