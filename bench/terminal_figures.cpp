// Whole-process figures of the terminal program, measured through a pseudo-terminal of our own:
// the time from its start to the title's first picture, CPU while the player thinks (with no
// audio device and with SDL's dummy driver), the time from a key to the end of the redraw it
// causes, the bytes sent for one map step against a full repaint of the 80x25 grid, and, traced
// by strace where it is installed, the writes and system calls each frame costs, the title's
// frames also as kitty and sixel images.
//
//   build/terminal_figures [path/to/vorn]
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/process_cpu.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/private_home.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using vorn::e2e::PtyProcess;

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The terminal the figures are taken in, and the audio driver `driver` ("" for SDL's choice).
std::vector<std::string> environment(const std::string& driver = "dummy") {
    std::vector<std::string> settings = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    settings.push_back(driver.empty() ? "SDL_AUDIODRIVER" : "SDL_AUDIODRIVER=" + driver);
    if (driver == "disk") settings.push_back("SDL_DISKAUDIOFILE=/dev/null");
    return settings;
}

void expect(PtyProcess& game, const std::string& text) {
    if (!game.wait_for(text, 60s)) throw std::runtime_error("never saw " + text);
}

// What a terminal answers to the game's queries at start: one without graphics, one that speaks
// the kitty graphics protocol and one that speaks sixel, both with cells of 8 x 16 pixels.
constexpr const char* plain_answer = "\x1b[?62;22c";
constexpr const char* kitty_answer = "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;22c";
constexpr const char* sixel_answer =
    "\x1b[6;16;8t\x1b[?2;0;640;416S\x1b[?63;1;2;4;6;9;15;16;22;28c";

// Answers the game's queries as a terminal would.
void answer(PtyProcess& game, const char* answer) {
    expect(game, "\x1b[c");
    game.write(answer);
}

// Walks from the first question to the map.
void to_the_map(PtyProcess& game) {
    expect(game, "Would You Like Color?");
    game.write("N\r");
    expect(game, "Credits?");
    game.write("N\r");
    expect(game, "Game We Go.");
    game.write("n\r");
    expect(game, "(Q)uit.");
    game.drain(200ms);
}

// Where `name` is found on the PATH; empty when it is not.
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// From the start of the program to the title's first picture (its first half-block character),
// median of 11, in milliseconds, with the audio driver `driver` ("" for SDL's choice).
double first_frame_ms(const char* binary, const std::string& driver) {
    std::vector<double> times;
    for (int run = 0; run < 11; ++run) {
        PtyProcess game({binary}, environment(driver));
        answer(game, plain_answer);
        expect(game, "\xE2\x96");
        times.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - game.started()).count());
        kill(game.pid(), SIGTERM);
        game.drain(100ms);
    }
    return median(times);
}

struct Idle {
    double question;
    double key_wait;
};

// CPU at the first question and at the map's key wait, each over 10 s once the audio device,
// if any, has had time to rest.
Idle idle_figures(const char* binary, const std::string& driver) {
    PtyProcess game({binary}, environment(driver));
    expect(game, "Would You Like Color?");
    game.drain(3s);
    Idle idle{};
    idle.question = vorn::bench::idle_cpu_percent(game.pid(), 10s);
    to_the_map(game);
    game.drain(3s);
    idle.key_wait = vorn::bench::idle_cpu_percent(game.pid(), 10s);
    kill(game.pid(), SIGTERM);
    game.drain(100ms);
    return idle;
}

// One system call of the game's main thread, as strace shows it.
struct Call {
    std::string name;
    std::string target;  // the file behind the first descriptor argument, if any
    long result = 0;     // for calls that finished on the line
    std::string line;
};

// The main thread's calls from strace's log (-f -y), in order. A call that another thread
// interrupts is counted where it starts.
std::vector<Call> main_thread_calls(const std::string& log) {
    std::ifstream in(log);
    std::vector<Call> calls;
    const std::regex start(R"(^(\d+) +([a-z_0-9]+)\((\d+<([^>]*)>)?)");
    const std::regex result(R"(\) += (-?\d+))");
    std::string main_pid;
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, start)) continue;
        if (main_pid.empty()) main_pid = match[1];
        if (match[1] != main_pid) continue;
        Call call{match[2], match[4], 0, line};
        if (std::regex_search(line, match, result)) call.result = std::stol(match[1]);
        calls.push_back(call);
    }
    return calls;
}

bool to_terminal(const Call& call) {
    return call.name == "write" && call.target.rfind("/dev/pts/", 0) == 0;
}
bool to_frame_buffer(const Call& call) {
    return call.name == "write" && call.target.find("vorn-frame") != std::string::npos;
}
bool key_read(const Call& call) {
    return call.name == "read" && call.target.rfind("/dev/pts/", 0) == 0;
}

// What the main thread does between two waits (ppoll), where it wrote to the terminal.
struct Frames {
    int frames = 0;             // stretches between waits that wrote to the terminal
    int most_writes = 0;        // the most writes to the terminal in one such stretch
    std::vector<long> bytes;    // bytes per write to the terminal
    std::vector<int> buffered;  // curses' writes into the frame buffer, per frame
    std::vector<int> calls;     // system calls of the main thread, per frame
};

Frames frames_of(const std::vector<Call>& calls, std::size_t from, std::size_t to) {
    Frames frames;
    int writes = 0;
    int buffered = 0;
    int count = 0;
    for (std::size_t i = from; i < to; ++i) {
        ++count;
        if (to_terminal(calls[i])) {
            ++writes;
            frames.bytes.push_back(calls[i].result);
        }
        buffered += to_frame_buffer(calls[i]) ? 1 : 0;
        // The game waits in ppoll; it waits for the terminal's answers in poll.
        if (calls[i].name == "ppoll" || calls[i].name == "poll" || i + 1 == to) {
            if (writes > 0) {
                ++frames.frames;
                frames.most_writes = std::max(frames.most_writes, writes);
                frames.buffered.push_back(buffered);
                frames.calls.push_back(count);
            }
            writes = buffered = count = 0;
        }
    }
    return frames;
}

void print_frames(const char* what, const Frames& frames) {
    if (frames.frames == 0) {
        std::printf("| %s | no frames seen |\n", what);
        return;
    }
    std::printf(
        "| %s | %d frames; at most %d write(s) to the terminal per frame; bytes per write median "
        "%ld, max %ld; curses' writes into the frame buffer per frame, median %d; system calls "
        "per frame (the key's read to the next wait), median %d |\n",
        what, frames.frames, frames.most_writes, median(frames.bytes),
        *std::max_element(frames.bytes.begin(), frames.bytes.end()), median(frames.buffered),
        median(frames.calls));
}

// The game under strace at `rows` x `columns` on a terminal that answers with `reply`, named
// `terminal`: the title, then (at 80 x 25 without graphics) 20 map steps.
void traced(const std::string& strace, const char* binary, int rows, int columns,
            const char* terminal, const char* reply) {
    char pattern[] = "/tmp/vorn-trace-XXXXXX";
    const int fd = mkstemp(pattern);
    close(fd);
    const std::string log = pattern;
    {
        PtyProcess game({strace, "-f", "-y", "-qq", "-o", log, binary}, environment(), rows,
                        columns);
        answer(game, reply);
        if (rows == 25 && reply == plain_answer) {
            to_the_map(game);
            for (int i = 0; i < 20; ++i) {
                game.write(i % 2 == 0 ? "s" : "n");
                game.drain(100ms);
            }
        } else {
            expect(game, "Would You Like Color?");
            game.drain(200ms);
        }
        kill(game.pid(), SIGTERM);
        game.drain(500ms);
    }
    const std::vector<Call> calls = main_thread_calls(log);
    std::remove(log.c_str());
    const auto first_key = static_cast<std::size_t>(
        std::find_if(calls.begin(), calls.end(), key_read) - calls.begin());
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows) + terminal;
    print_frames((size + ": start to the first question (the title's frames)").c_str(),
                 frames_of(calls, 0, first_key));
    if (rows != 25 || reply != plain_answer) return;
    // The map steps: from the read of the 21st key on (three answered questions before them).
    std::size_t step_start = calls.size();
    int keys = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (key_read(calls[i]) && ++keys == 4) {
            step_start = i;
            break;
        }
    }
    print_frames((size + ": one map step each, 20 steps").c_str(),
                 frames_of(calls, step_start, calls.size()));
}

}  // namespace

int main(int argc, char** argv) {
    // The games measured keep nothing where a player's games are kept.
    const vorn::e2e::PrivateHome private_home;
    const char* binary = argc > 1 ? argv[1] : "build/vorn";
    std::printf("| figure | value |\n|---|---|\n");
    for (const auto& [name, driver] :
         {std::pair{"no audio device", ""}, std::pair{"dummy", "dummy"}, std::pair{"disk", "disk"}})
        std::printf("| start to the title's first picture, audio %s, median of 11 | %.1f ms |\n",
                    name, first_frame_ms(binary, driver));
    for (const auto& [name, driver] :
         {std::pair{"no audio device", ""}, std::pair{"SDL's dummy driver", "dummy"}}) {
        const Idle idle = idle_figures(binary, driver);
        std::printf("| CPU idle at a question, 10 s, %s | %.3f %% of one core |\n", name,
                    idle.question);
        std::printf("| CPU idle at the map's key wait, 10 s, %s | %.3f %% of one core |\n", name,
                    idle.key_wait);
    }

    std::vector<double> latencies_ms;
    std::vector<std::size_t> step_bytes;
    std::size_t repaint_bytes = 0;
    {
        PtyProcess game({binary}, environment(""));
        to_the_map(game);
        // Steps south and north again, so every step stays on the desert.
        for (int i = 0; i < 100; ++i) {
            const auto sent = Clock::now();
            game.write(i % 2 == 0 ? "s" : "n");
            const auto [bytes, last] = game.drain(40ms);
            latencies_ms.push_back(std::chrono::duration<double, std::milli>(last - sent).count());
            step_bytes.push_back(bytes.size());
        }
        // A resize signal makes the game repaint the whole grid.
        kill(game.pid(), SIGWINCH);
        repaint_bytes = game.drain(100ms).first.size();
        kill(game.pid(), SIGTERM);
        game.drain(100ms);
    }
    std::printf("| key to end of map redraw, median of 100 | %.3f ms (max %.3f ms) |\n",
                median(latencies_ms), *std::max_element(latencies_ms.begin(), latencies_ms.end()));
    std::printf("| bytes sent for one map step, median | %zu |\n", median(step_bytes));
    std::printf("| bytes sent for a full repaint of the grid | %zu |\n", repaint_bytes);

    const std::string strace = on_path("strace");
    if (strace.empty()) {
        std::printf("| writes per frame | not measured: strace is not installed |\n");
        return 0;
    }
    for (const auto& [rows, columns] : {std::pair{25, 80}, std::pair{100, 320}})
        traced(strace, binary, rows, columns, "", plain_answer);
    traced(strace, binary, 25, 80, ", kitty image", kitty_answer);
    traced(strace, binary, 25, 80, ", sixel image", sixel_answer);
    return 0;
}
