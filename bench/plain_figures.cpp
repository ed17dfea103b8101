// Whole-process figures of plain mode on virtual time: the wall time of
// `vorn --replay tests/transcripts/to_the_hut.keys --plain --fast`, and scene hand-overs per
// second, for that game and for a long walk on the map. The hand-overs are counted by playing the
// same recording in this process on the same hosts; the rate is that count over the wall time of
// the program itself, start and output to /dev/null included.
//
//   build/plain_figures [path/to/vorn] [path/to/to_the_hut.keys]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/plain/plain_host.h"
#include "host/recording/replay_host.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The stream goes nowhere; there are no lines beyond the recording.
class NullIo : public vorn::host::PlainIo {
  public:
    void write(std::string_view) override {}
    std::optional<std::string> read_line() override { return std::nullopt; }
    void wait(std::optional<Clock::time_point>, const std::function<bool()>&) override {}
    void wake() noexcept override {}
};

// Scene hand-overs in one game played from `text`.
long hand_overs(const std::string& text) {
    using namespace vorn;
    auto plain = std::make_unique<host::PlainHost>(
        std::make_unique<NullIo>(),
        host::PlainSettings{.virtual_time = true, .clock_start = 43200});
    host::VirtualTime& time = *plain->virtual_time();
    host::ReplayHost replay(std::move(plain), host::parse_recording(text, "recording"),
                            host::ReplayHost::Pace::at_once);
    game::Game game(replay);
    time.set_sound_tick([&game] { game.music.generator().tick(); });
    long count = 0;
    try {
        game::run_game(game, [&count](const game::Next&) { ++count; });
    } catch (const host::Shutdown&) {
    }
    return count;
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

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void report(const char* what, const std::string& vorn, const fs::path& recording, int runs) {
    const long count = hand_overs(read_text(recording));
    const double wall = median_wall_time(vorn, recording.string(), runs);
    std::printf("%s: %ld hand-overs, wall time %.1f ms (median of %d), %.0f hand-overs/s\n", what,
                count, wall * 1e3, runs, static_cast<double>(count) / wall);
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
    return 0;
}
