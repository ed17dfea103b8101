/*
 * Asks a question on the terminal and waits for one accepted byte. Signals are caught through a
 * pipe and the terminal's modes changed, both by scoped objects, so that a return or an exception
 * undoes them in reverse order. The loop then polls input and pipe together, and a caught signal
 * wins over a waiting key.
 */
#include "host/common/one_key.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>

#include "host/common/ending_signals.h"
#include "host/interface/host.h"
#include "host/common/signal_pipe.h"

namespace vorn::host {

namespace {

void write_all(std::string_view text) {
    // A write may take only part of the text, so the rest is tried again; an error other than an
    // interruption drops it.
    while (!text.empty()) {
        const ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The terminal's modes with keys coming one by one and unechoed; signals stay keys' business.
class KeysOneByOne {
  public:
    KeysOneByOne() {
        if (tcgetattr(STDIN_FILENO, &saved_) != 0)
            throw StartError::from_errno("cannot read the terminal's modes");
        termios modes = saved_;
        // ISIG is left alone, so Ctrl+C still raises SIGINT, which arrives through the signal
        // pipe.
        modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        modes.c_cc[VMIN] = 1;
        modes.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    ~KeysOneByOne() { tcsetattr(STDIN_FILENO, TCSANOW, &saved_); }
    KeysOneByOne(const KeysOneByOne&) = delete;
    KeysOneByOne& operator=(const KeysOneByOne&) = delete;

  private:
    termios saved_{};
};

}  // namespace

std::uint8_t ask_one_key(std::string_view prompt,
                         const std::function<bool(std::uint8_t)>& answers) {
    // Made before the modes change, so that an ending signal cannot kill the process while echo is
    // off.
    SignalPipe signals(ending_signals());
    std::uint8_t key = 0;
    {
        const KeysOneByOne modes;
        write_all(prompt);
        for (;;) {
            std::array<pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {signals.fd(), POLLIN, 0}}};
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                throw StartError::from_errno("cannot wait for a key");
            // An interrupted poll also comes here: its revents are still 0, so without a signal in
            // the pipe the loop just polls again.
            if (const auto signal_number = signals.take())
                throw Shutdown::by_signal(*signal_number, *signal_number == SIGHUP);
            if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const ssize_t n = read(STDIN_FILENO, &key, 1);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // End of input (0) or a lasting error means no answer can come.
            if (n <= 0) throw Shutdown(1, true);
            if (answers(key)) break;
        }
    }
    // The answer stays on the line after the question, as if it had been echoed.
    const bool printable = key > 0x20 && key < 0x7F;
    // "y" is echoed with a newline; Enter, space and bytes from 0x7F up give the newline alone.
    write_all(printable ? std::string{static_cast<char>(key), '\n'} : std::string("\n"));
    return key;
}

}  // namespace vorn::host
