#pragma once

#include <pty.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vorn::e2e {

// A program in a pseudo-terminal of our own, 80 x 25 unless told, as xterm-256color with UTF-8:
// every byte it sends to the terminal, standard error included, is read here as it comes. `extra`
// adds to its environment, or removes a variable given an empty value.
class PtyGame {
  public:
    using Clock = std::chrono::steady_clock;

    explicit PtyGame(const char* binary, const std::map<std::string, std::string>& extra = {},
                     int rows = 25, int columns = 80)
        : PtyGame(std::vector<std::string>{binary}, extra, rows, columns) {}
    // Runs `command`, a program and its arguments.
    PtyGame(const std::vector<std::string>& command,
            const std::map<std::string, std::string>& extra, int rows, int columns) {
        std::vector<char*> argv;
        for (const std::string& argument : command)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            for (const auto& [name, value] : extra) {
                if (value.empty()) {
                    unsetenv(name.c_str());
                } else {
                    setenv(name.c_str(), value.c_str(), 1);
                }
            }
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~PtyGame() {
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    PtyGame(const PtyGame&) = delete;
    PtyGame& operator=(const PtyGame&) = delete;

    void write_keys(const std::string& keys) const {
        if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            throw std::runtime_error("write failed");
    }
    // Reads until nothing more comes for `quiet`, or the terminal is closed; returns the bytes
    // and when the last one came.
    std::pair<std::string, Clock::time_point> drain(std::chrono::milliseconds quiet) const {
        std::string out;
        Clock::time_point last = Clock::now();
        for (;;) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(master_, &set);
            timeval wait{0, static_cast<suseconds_t>(quiet.count() * 1000)};
            if (select(master_ + 1, &set, nullptr, nullptr, &wait) <= 0) break;
            char buffer[65536];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
            last = Clock::now();
        }
        return {out, last};
    }
    // Reads until `text` has come; throws after `limit`.
    void wait_for(const std::string& text,
                  std::chrono::seconds limit = std::chrono::seconds(10)) const {
        std::string seen;
        const auto end = Clock::now() + limit;
        while (seen.find(text) == std::string::npos) {
            if (Clock::now() > end) throw std::runtime_error("never saw " + text);
            seen += drain(std::chrono::milliseconds(20)).first;
        }
    }
    // When the first byte comes; throws after 10 s.
    Clock::time_point first_byte() const {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(master_, &set);
            timeval wait{0, 1000};
            if (select(master_ + 1, &set, nullptr, nullptr, &wait) == 1) return Clock::now();
        }
        throw std::runtime_error("nothing came");
    }
    // Waits for the program to end; its raw wait status.
    int wait_status() {
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }
    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

  private:
    pid_t pid_ = -1;
    int master_ = -1;
    bool ended_ = false;
    Clock::time_point started_;
};

}  // namespace vorn::e2e
