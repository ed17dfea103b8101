// A game recorded in a real terminal replays in plain mode to the same screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "tests/position_line.h"
#include "tests/temp_dir.h"
#include "tmux_session.h"

namespace vorn::e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::position_line;
using testing_support::TempDir;

// The rows of a screen or a page that hold anything, without their trailing blanks.
std::vector<std::string> used_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The lines of the plain stream.
std::vector<std::string> lines_of(const std::string& stream) {
    std::vector<std::string> lines;
    std::istringstream in(stream);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(RecordingInATerminal, ReplaysInPlainModeToTheSameScreens) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    const TempDir dir("vorn-record");
    const fs::path recording = dir / "game.keys";
    TmuxSession tmux("env LANG=C.UTF-8 TERM=tmux-256color " + std::string(VORN_BINARY) +
                         " --mute --record " + recording.string() + "; echo $? > " +
                         (dir / "status").string() + "; exec sleep 600",
                     80, 25);

    // What to wait for before each answer, and the answer.
    std::vector<std::pair<std::string, std::string>> steps = {
        {"Would You Like Color??", "N"},
        {"Would You Like To See The Credits??", "N"},
        {"Then On With The Game We Go.?", "n"},
    };
    for (int x = 3; x < 10; ++x)
        steps.emplace_back(position_line(x, 3), "e");
    for (int y = 3; y < 10; ++y)
        steps.emplace_back(position_line(10, y), "s");
    steps.emplace_back("Press Return To See Ending?", "");

    std::vector<std::vector<std::string>> screens;
    for (const auto& [wait, answer] : steps) {
        ASSERT_TRUE(tmux.wait_for_text(wait)) << wait << "\n" << tmux.screen();
        // The screen is read once it holds still.
        std::string screen = tmux.screen();
        for (std::string again; (again = tmux.screen()) != screen;)
            screen = again;
        screens.push_back(used_lines(screen));
        // The map takes single keys.
        if (wait.rfind("you are at", 0) == 0)
            tmux.send(answer, true);
        else
            tmux.type_line(answer);
    }
    // The shell makes the file before it writes the status into it.
    int status = -1;
    tmux.wait_for([&](const std::string&) {
        std::ifstream status_file(dir / "status");
        return static_cast<bool>(status_file >> status);
    });
    EXPECT_EQ(status, 0);

    const Finished replay = run_with_pipes(
        {VORN_BINARY, "--replay", recording.string(), "--plain", "--fast"}, "", {"LANG=C.UTF-8"});
    EXPECT_EQ(replay.status, 0) << replay.err;
    // Every line of each screen seen at a wait stands on the stream's page at that wait: written
    // since the last empty line and before the answer given there. At the map the key comes as a
    // line of its own; at a question the answer follows the prompt on its line.
    const std::vector<std::string> stream = lines_of(replay.out);
    std::size_t at = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const std::vector<std::string>& screen = screens[i];
        const bool map = steps[i].first.rfind("you are at", 0) == 0;
        const auto answered = [&](const std::string& line) {
            return map ? line == steps[i].second
                       : line.rfind(screen.back(), 0) == 0 &&
                             line.size() >= steps[i].second.size() &&
                             line.compare(line.size() - steps[i].second.size(), std::string::npos,
                                          steps[i].second) == 0;
        };
        while (at < stream.size() && !answered(stream[at]))
            ++at;
        ASSERT_LT(at, stream.size()) << i << ": " << replay.out;
        std::size_t page = at;
        while (page > 0 && !stream[page - 1].empty())
            --page;
        const auto first = stream.begin() + static_cast<std::ptrdiff_t>(page);
        const auto last = stream.begin() + static_cast<std::ptrdiff_t>(at);
        for (std::size_t row = 0; row + (map ? 0 : 1) < screen.size(); ++row)
            EXPECT_NE(std::find(first, last, screen[row]), last) << i << ": " << screen[row] << "\n"
                                                                 << replay.out;
        ++at;
    }
}

}  // namespace
}  // namespace vorn::e2e
