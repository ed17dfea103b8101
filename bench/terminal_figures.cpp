// Whole-process figures of the terminal program, measured through a pseudo-terminal of our own:
// the time from its start to the title's first picture, CPU while the player thinks (with no
// audio device and with SDL's dummy driver), time from a key to the end of the redraw it causes,
// and the bytes sent for one map step against a full repaint of the 80x25 grid.
//
//   build/terminal_figures [path/to/vorn]
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_cpu.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class PtyGame {
  public:
    // `audio` is the SDL audio driver to ask for; empty for SDL's own choice.
    PtyGame(const char* binary, const std::string& audio) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            if (audio.empty()) {
                unsetenv("SDL_AUDIODRIVER");
            } else {
                setenv("SDL_AUDIODRIVER", audio.c_str(), 1);
                setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
            }
            execl(binary, binary, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PtyGame() {
        kill(pid_, SIGTERM);
        drain(100ms);
        waitpid(pid_, nullptr, 0);
        close(master_);
    }

    void write_keys(const std::string& keys) const {
        if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            throw std::runtime_error("write failed");
    }
    // Reads until nothing more comes for `quiet`; returns the bytes and when the last one came.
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
    void wait_for(const std::string& text) const {
        std::string seen;
        const auto end = Clock::now() + 10s;
        while (seen.find(text) == std::string::npos) {
            if (Clock::now() > end) throw std::runtime_error("never saw " + text);
            seen += drain(20ms).first;
        }
    }
    pid_t pid() const { return pid_; }
    // Waits until the title's first picture arrives: the first half-block character.
    void wait_for_picture() const {
        std::string seen;
        const auto end = Clock::now() + 10s;
        while (seen.find("\xE2\x96") == std::string::npos) {
            if (Clock::now() > end) throw std::runtime_error("the title never showed");
            seen += drain(1ms).first;
        }
    }

  private:
    pid_t pid_ = -1;
    int master_ = -1;
};

// From the start of the program to the title's first picture, median of 5, in milliseconds.
double first_frame_ms(const char* binary, const std::string& audio) {
    std::vector<double> starts;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        const PtyGame game(binary, audio);
        game.wait_for_picture();
        starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(starts.begin(), starts.end());
    return starts[2];
}

struct Idle {
    double question;
    double key_wait;
};

// CPU at the first question and at the map's key wait, each over 10 s once the audio device,
// if any, has had time to rest.
Idle idle_figures(const char* binary, const std::string& audio) {
    PtyGame game(binary, audio);
    game.wait_for("Would You Like Color?");
    game.drain(3s);
    Idle idle{};
    idle.question = vorn::bench::idle_cpu_percent(game.pid(), 10s);
    game.write_keys("N\r");
    game.wait_for("Credits?");
    game.write_keys("N\r");
    game.wait_for("Game We Go.");
    game.write_keys("n\r");
    game.wait_for("(Q)uit.");
    game.drain(3s);
    idle.key_wait = vorn::bench::idle_cpu_percent(game.pid(), 10s);
    return idle;
}

}  // namespace

int main(int argc, char** argv) {
    const char* binary = argc > 1 ? argv[1] : "build/vorn";
    std::printf("| figure | value |\n|---|---|\n");
    for (const auto& [name, audio] :
         {std::pair{"no audio device", ""}, std::pair{"dummy", "dummy"}, std::pair{"disk", "disk"}})
        std::printf("| start to the title's first picture, audio %s, median of 5 | %.1f ms |\n",
                    name, first_frame_ms(binary, audio));
    for (const auto& [name, audio] :
         {std::pair{"no audio device", ""}, std::pair{"SDL's dummy driver", "dummy"}}) {
        const Idle idle = idle_figures(binary, audio);
        std::printf("| CPU idle at a question, 10 s, %s | %.3f %% of one core |\n", name,
                    idle.question);
        std::printf("| CPU idle at the map's key wait, 10 s, %s | %.3f %% of one core |\n", name,
                    idle.key_wait);
    }

    PtyGame game(binary, "");
    game.wait_for("Would You Like Color?");
    game.write_keys("N\r");
    game.wait_for("Credits?");
    game.write_keys("N\r");
    game.wait_for("Game We Go.");
    game.write_keys("n\r");
    game.wait_for("(Q)uit.");
    game.drain(200ms);
    // Steps south and north again, so every step stays on the desert.
    std::vector<double> latencies_ms;
    std::vector<std::size_t> step_bytes;
    for (int i = 0; i < 100; ++i) {
        const auto sent = Clock::now();
        game.write_keys(i % 2 == 0 ? "s" : "n");
        const auto [bytes, last] = game.drain(40ms);
        latencies_ms.push_back(std::chrono::duration<double, std::milli>(last - sent).count());
        step_bytes.push_back(bytes.size());
    }
    std::sort(latencies_ms.begin(), latencies_ms.end());
    std::sort(step_bytes.begin(), step_bytes.end());

    // A resize signal makes the game repaint the whole grid.
    kill(game.pid(), SIGWINCH);
    const std::size_t repaint_bytes = game.drain(100ms).first.size();

    std::printf("| key to end of map redraw, median of 100 | %.3f ms (max %.3f ms) |\n",
                latencies_ms[latencies_ms.size() / 2], latencies_ms.back());
    std::printf("| bytes sent for one map step, median | %zu |\n",
                step_bytes[step_bytes.size() / 2]);
    std::printf("| bytes sent for a full repaint of the grid | %zu |\n", repaint_bytes);
    return 0;
}
