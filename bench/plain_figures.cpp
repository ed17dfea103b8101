// Whole-process figures of plain mode on virtual time: the wall time of
// `vorn --replay tests/transcripts/to_the_hut.keys --plain --fast`, scene hand-overs per second
// and the lines and bytes of the stream, for that game and for a long walk on the map. The
// hand-overs and the stream are counted by playing the same recording in this process on the same
// hosts; the rate is that count over the wall time of the program itself, start and output to
// /dev/null included.
//
// Then, in real time through pipes, how long after a line shows on the screen it reaches the
// stream: the credit lines, each shown at the start of its rise, and the next question after an
// answer.
//
//   build/plain_figures [path/to/vorn] [path/to/to_the_hut.keys]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/plain/plain_host.h"
#include "host/recording/replay_host.h"
#include "tests/text_file.h"

namespace {

using Clock = std::chrono::steady_clock;
using vorn::testing_support::read_text;
namespace fs = std::filesystem;

// The stream is only counted; there are no lines beyond the recording.
class CountingIo : public vorn::host::PlainIo {
  public:
    CountingIo(long& bytes, long& lines) : bytes_(bytes), lines_(lines) {}
    void write(std::string_view text) override {
        bytes_ += static_cast<long>(text.size());
        lines_ += std::count(text.begin(), text.end(), '\n');
    }
    std::optional<std::string> read_line(const std::function<void()>&) override {
        return std::nullopt;
    }
    void wait(std::optional<Clock::time_point>, const std::function<bool()>&) override {}
    void wake() noexcept override {}

  private:
    long& bytes_;
    long& lines_;
};

struct Played {
    long hand_overs = 0;
    long bytes = 0;
    long lines = 0;
};

// One game played from `text`: its scene hand-overs and its stream.
Played play(const std::string& text) {
    using namespace vorn;
    Played played;
    auto plain = std::make_unique<host::PlainHost>(
        std::make_unique<CountingIo>(played.bytes, played.lines),
        host::PlainSettings{.virtual_time = true, .clock_start = 43200});
    host::VirtualTime& time = *plain->virtual_time();
    host::ReplayHost replay(std::move(plain), host::parse_recording(text, "recording"),
                            host::ReplayHost::Pace::at_once);
    game::Game game(replay);
    time.set_sound_tick([&game] { game.music.generator().tick(); });
    try {
        game::run_game(game, [&played](const game::Next&) { ++played.hand_overs; });
    } catch (const host::Shutdown&) {
    }
    return played;
}

// The median wall time of `runs` runs of the program replaying `recording`, in seconds.
double median_wall_time(const std::string& vorn, const std::string& recording, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_RDWR);
            for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                dup2(null, fd);
            execl(vorn.c_str(), vorn.c_str(), "--replay", recording.c_str(), "--plain", "--fast",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        waitpid(pid, nullptr, 0);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, const std::string& vorn, const fs::path& recording, int runs) {
    const Played played = play(read_text(recording));
    const double wall = median_wall_time(vorn, recording.string(), runs);
    std::printf(
        "%s: %ld hand-overs, wall time %.1f ms (median of %d), %.0f hand-overs/s; "
        "stream %ld lines, %ld bytes\n",
        what, played.hand_overs, wall * 1e3, runs, static_cast<double>(played.hand_overs) / wall,
        played.lines, played.bytes);
}

// The program in plain mode on pipes, in real time.
class Piped {
  public:
    explicit Piped(const std::string& vorn) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            setenv("LANG", "C.UTF-8", 1);
            execl(vorn.c_str(), vorn.c_str(), "--plain", "--mute", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Piped() {
        close(to_);
        close(from_);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    Piped(const Piped&) = delete;
    Piped& operator=(const Piped&) = delete;

    void type(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(to_, text.data(), text.size()) < 0) std::abort();
    }
    // Reads until the stream holds `text` after what earlier calls found; the time it came.
    Clock::time_point wait_for(const std::string& text) {
        for (;;) {
            const std::size_t at = stream_.find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return came_;
            }
            std::array<char, 4096> bytes{};
            const ssize_t n = read(from_, bytes.data(), bytes.size());
            if (n <= 0) std::abort();
            came_ = Clock::now();
            stream_.append(bytes.data(), static_cast<std::size_t>(n));
        }
    }

  private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string stream_;
    std::size_t seen_ = 0;
    Clock::time_point came_;
};

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How late lines reach the stream: a credit line shows on the screen at the start of its rise,
// 25 pauses of 75 ms after the one before; a question shows as soon as the answer before it is
// read.
void report_lateness(const std::string& vorn, int runs) {
    constexpr std::chrono::milliseconds rise{25 * 75};
    const char* const credits[] = {"This Game Was Written By Rendelmar.",
                                   "Some Thanks Goes Out To My Father.",
                                   "Also My Friend Pashkavi."};
    std::vector<double> at_pause[3];
    std::vector<double> at_question;
    for (int run = 0; run < runs; ++run) {
        Piped game(vorn);
        game.wait_for("Color?? ");
        auto typed = Clock::now();
        game.type("N");
        at_question.push_back(milliseconds(game.wait_for("Credits?? ") - typed));
        typed = Clock::now();
        game.type("Y");
        for (int line = 0; line < 3; ++line)
            at_pause[line].push_back(
                milliseconds(game.wait_for(credits[line]) - (typed + line * rise)));
        game.wait_for("Go.? ");
        typed = Clock::now();
        game.type("n");
        at_question.push_back(milliseconds(game.wait_for("(Q)uit.") - typed));
    }
    std::printf("a credit line, from showing to the stream (median of %d): %.1f / %.1f / %.1f ms\n",
                runs, median(at_pause[0]), median(at_pause[1]), median(at_pause[2]));
    std::printf(
        "the next question after an answer, from showing to the stream (median of %d): "
        "%.2f ms\n",
        2 * runs, median(at_question));
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string vorn = argc > 1 ? argv[1] : "build/vorn";
    const fs::path hut = argc > 2 ? argv[2] : "tests/transcripts/to_the_hut.keys";
    report("to the hut", vorn, hut, 51);

    // East and back along the third row, 50,000 times each way, then end of input.
    const fs::path dir = fs::temp_directory_path() / ("vorn-walk-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path walk = dir / "walk.keys";
    {
        std::ofstream out(walk);
        out << "clock 43200\nkey 0 N\\r\nkey 0 N\\r\nkey 0 n\\r\n";
        for (int i = 0; i < 50'000; ++i)
            out << "key 0 e\nkey 0 w\n";
    }
    report("a walk of 100,000 steps", vorn, walk, 5);
    fs::remove_all(dir);

    report_lateness(vorn, 5);
    return 0;
}
