#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn::e2e {

// Runs a shell command and returns what it printed.
inline std::string shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline bool have_tmux() {
    return shell("command -v tmux").find("tmux") != std::string::npos;
}

// The variables a game in a pane plays under, for `env` or a shell: `home` as its home, with its
// state folder in it, a UTF-8 locale, tmux's terminal, and SDL's dummy audio driver, which keeps
// the sound's timing with no device and no report of a missing one.
inline std::string game_environment(const std::filesystem::path& home) {
    return "HOME=" + home.string() + " XDG_STATE_HOME=" + (home / "state").string() +
           " LANG=C.UTF-8 TERM=tmux-256color SDL_AUDIODRIVER=dummy";
}

// One tmux server of its own, holding one pane of a fixed size that runs `command`. The pane
// stays after its command ends so its last screen and exit status can be read. The server ends
// with the session, and with the test's process however that ends (killed at its time limit,
// say): a guard process ends it once the pipe from the test closes.
class TmuxSession {
  public:
    TmuxSession(const std::string& command, int width, int height)
        : socket_("vorn-e2e-" + std::to_string(getpid()) + "-" + std::to_string(next_id()++)) {
        start_guard();
        tmux("-f /dev/null new-session -d -s game -x " + std::to_string(width) + " -y " +
             std::to_string(height) + " " + quote(command));
        tmux("set-option -t game remain-on-exit on");
        tmux("set-option -t game status off");
    }
    ~TmuxSession() {
        close(guard_pipe_);
        waitpid(guard_, nullptr, 0);
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    std::string tmux(const std::string& arguments) const {
        return shell("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
    }
    // Keys as tmux names them ("Enter", "C-c"), or literal text with `literal`.
    void send(const std::string& keys, bool literal = false) const {
        tmux(std::string("send-keys -t game ") + (literal ? "-l " : "") + quote(keys));
    }
    void type_line(const std::string& text) const {
        if (!text.empty()) send(text, true);
        send("Enter");
    }
    std::string screen() const { return tmux("capture-pane -p -t game"); }
    std::string screen_with_colors() const { return tmux("capture-pane -p -e -t game"); }
    std::string format(const std::string& name) const {
        std::string value = tmux("display-message -p -t game " + quote("#{" + name + "}"));
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }
    bool dead() const { return format("pane_dead") == "1"; }
    int exit_status() const { return std::stoi(format("pane_dead_status")); }
    std::string pid() const { return format("pane_pid"); }
    void resize(int width, int height) const {
        tmux("resize-window -t game -x " + std::to_string(width) + " -y " + std::to_string(height));
    }

    // Waits until `ready(screen)` holds; false after `limit`.
    bool wait_for(const std::function<bool(const std::string&)>& ready,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (ready(screen())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool wait_for_text(const std::string& text,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) const {
        return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; },
                        limit);
    }
    bool wait_until_dead(std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (dead()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    static std::string quote(const std::string& text) {
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }

  private:
    // The guard waits for the end of a pipe that only this process holds open, then ends the
    // server. It holds no other descriptor, so that nothing waits on it for theirs.
    void start_guard() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        const char* argv[] = {"tmux", "-L", socket_.c_str(), "kill-server", nullptr};
        guard_ = fork();
        if (guard_ < 0) throw std::runtime_error("fork");
        if (guard_ == 0) {
            const int null = open("/dev/null", O_RDWR);
            for (int fd : {0, 1, 2})
                dup2(null, fd);
            dup2(fds[0], 3);
            close_range(4, ~0U, 0);
            char byte;
            while (read(3, &byte, 1) > 0) {
            }
            execvp("tmux", const_cast<char* const*>(argv));
            _exit(127);
        }
        close(fds[0]);
        guard_pipe_ = fds[1];
    }
    static int& next_id() {
        static int id = 0;
        return id;
    }
    std::string socket_;
    pid_t guard_ = -1;
    int guard_pipe_ = -1;
};

}  // namespace vorn::e2e
