#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::e2e {

// The built game on a pseudo-terminal of our own, for tests that read every byte it writes and
// answer as a terminal would.
class PtyGame {
  public:
    PtyGame(const char* binary, int rows, int columns, const std::vector<std::string>& settings) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            for (const std::string& setting : settings)
                putenv(const_cast<char*>(setting.c_str()));
            execl(binary, binary, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PtyGame() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    PtyGame(const PtyGame&) = delete;
    PtyGame& operator=(const PtyGame&) = delete;

    void write_keys(const std::string& bytes) const {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("write to the game failed");
    }
    // Reads until `text` has come (true) or `limit` passes or the game closes (false).
    bool read_until(const std::string& text, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (output_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return false;
        }
        return true;
    }
    // Ends the game with Ctrl-C, reads what it writes until it closes, and returns its status.
    int interrupt() {
        write_keys("\x03");
        return finish();
    }
    // Sends the game `signal_number`, then as interrupt().
    int signal(int signal_number) {
        kill(pid_, signal_number);
        return finish();
    }
    void resize(int rows, int columns) const {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
    }
    const std::string& output() const { return output_; }

  private:
    int finish() {
        while (read_some(10000)) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool read_some(int timeout_ms) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, timeout_ms) <= 0) return false;
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
};

}  // namespace vorn::e2e
