#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vorn::e2e {

// The exit status as a shell reports it: 128 + the signal for a death by signal.
inline int status_of(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

// In a child: sets `environment` ("NAME=value", or "NAME" alone to unset it) and runs `argv`.
[[noreturn]] inline void exec_with(const std::vector<std::string>& argv,
                                   const std::vector<std::string>& environment) {
    for (const std::string& entry : environment) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos)
            unsetenv(entry.c_str());
        else
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
    long peak_kb = 0;  // the largest resident size it reached
};

// Runs `argv` with `input` on a pipe as standard input and its standard output and error caught
// on pipes of their own.
inline Finished run_with_pipes(const std::vector<std::string>& argv, const std::string& input,
                               const std::vector<std::string>& environment = {}) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        exec_with(argv, environment);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);
    Finished finished;
    std::size_t written = 0;
    int to_child = in[1];
    if (input.empty()) {
        close(to_child);
        to_child = -1;
    }
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        // A closed pipe is left out of the poll with a negative descriptor.
        std::vector<pollfd> fds = {{out_open ? out[0] : -1, POLLIN, 0},
                                   {err_open ? err[0] : -1, POLLIN, 0}};
        if (to_child >= 0) fds.push_back({to_child, POLLOUT, 0});
        poll(fds.data(), fds.size(), 60000);
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            if ((fds[static_cast<std::size_t>(i)].revents & (POLLIN | POLLHUP)) == 0) continue;
            const ssize_t n = read(fds[static_cast<std::size_t>(i)].fd, buffer, sizeof buffer);
            if (n <= 0) {
                (i == 0 ? out_open : err_open) = false;
            } else {
                (i == 0 ? finished.out : finished.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
        if (to_child >= 0 && (fds[2].revents & (POLLOUT | POLLERR)) != 0) {
            const ssize_t n = write(to_child, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n <= 0 || written == input.size()) {
                close(to_child);
                to_child = -1;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    if (to_child >= 0) close(to_child);
    int wait_status = 0;
    rusage usage{};
    wait4(pid, &wait_status, 0, &usage);
    finished.status = status_of(wait_status);
    finished.peak_kb = usage.ru_maxrss;
    return finished;
}

// A program on a pseudo-terminal of 80 x 25 unless told, as a player in a terminal runs it: what
// it writes (and the terminal echoes) is read back from the other side.
class PtyProcess {
  public:
    using Clock = std::chrono::steady_clock;

    PtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               int rows = 25, int columns = 80) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty");
        if (pid_ == 0) exec_with(argv, environment);
    }
    ~PtyProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    // Reads until `text` stands in the output after what earlier waits found; false after
    // `limit`.
    bool wait_for(const std::string& text,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const std::size_t found = output_.find(text, consumed_);
            if (found != std::string::npos) {
                consumed_ = found + text.size();
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return false;
        }
    }
    void write(const std::string& bytes) const {
        [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    }
    // Gives the pseudo-terminal a new size, which the program hears of by SIGWINCH.
    void resize(int rows, int columns) const {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
    }
    // Reads everything up to the end and returns the exit status.
    int wait_exit() {
        while (read_some(15000)) {
        }
        int wait_status = 0;
        waitpid(pid_, &wait_status, 0);
        reaped_ = true;
        killed_by_ = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
        return status_of(wait_status);
    }
    // The signal the program died by, once wait_exit() has seen it end; 0 when it exited.
    int killed_by() const { return killed_by_; }
    // Reads until nothing more comes for `quiet`; returns what came meanwhile and when the last
    // of it came.
    std::pair<std::string, Clock::time_point> drain(std::chrono::milliseconds quiet) {
        const std::size_t before = output_.size();
        Clock::time_point last = Clock::now();
        while (read_some(static_cast<int>(quiet.count())))
            last = Clock::now();
        return {output_.substr(before), last};
    }
    // When the program's first output came; reads until it does, for at most 10 s.
    Clock::time_point first_output() {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (output_.empty() && Clock::now() < end)
            read_some(1);
        return Clock::now();
    }
    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

  private:
    bool read_some(int timeout_ms) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, timeout_ms) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int killed_by_ = 0;
    Clock::time_point started_;
    std::string output_;
    std::size_t consumed_ = 0;
};

}  // namespace vorn::e2e
