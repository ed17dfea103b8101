// A game recorded in a real terminal replays in plain mode to the same screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace vorn::e2e {
namespace {

namespace fs = std::filesystem;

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

// The plain stream cut into its pages, which empty lines separate.
std::vector<std::vector<std::string>> pages_of(const std::string& stream) {
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream in(stream);
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            pages.emplace_back();
        else
            pages.back().push_back(line);
    }
    return pages;
}

// The map's position line for x and y.
std::string position(int x, int y) {
    std::string line = "you are at     " + std::to_string(x) + " ";
    line.resize(28, ' ');
    return line + " " + std::to_string(y);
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
        steps.emplace_back(position(x, 3), "e");
    for (int y = 3; y < 10; ++y)
        steps.emplace_back(position(10, y), "s");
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
    // The title's words, one page for each screen seen at a wait, and the last screen.
    const auto pages = pages_of(replay.out);
    ASSERT_EQ(pages.size(), screens.size() + 2) << replay.out;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const std::vector<std::string>& screen = screens[i];
        const std::vector<std::string>& page = pages[i + 1];
        // At the map the key comes as a line of its own; at a question the answer follows the
        // prompt on its line.
        const bool map = steps[i].first.rfind("you are at", 0) == 0;
        ASSERT_EQ(page.size(), screen.size() + (map ? 1 : 0)) << i << ": " << replay.out;
        for (std::size_t row = 0; row + 1 < screen.size(); ++row)
            EXPECT_EQ(page[row], screen[row]) << i;
        EXPECT_EQ(page[screen.size() - 1].rfind(screen.back(), 0), 0u) << i;
    }
}

}  // namespace
}  // namespace vorn::e2e
