#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tmux_session.h"

namespace vorn::e2e {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built game inside a shell that notes the terminal's modes before and after it, so that a
// test can tell whether the terminal was given back as it was.
class TerminalGame : public testing::Test {
  protected:
    void SetUp() override {
        if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/vorn-e2e-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    void TearDown() override {
        session_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    void start(int width = 80, int height = 25) {
        const std::string script = "trap : INT TERM HUP; " + game_command() + "; exec sleep 600";
        session_.emplace("bash -c " + TmuxSession::quote(script), width, height);
    }
    // The game started from an interactive shell with job control, as a player starts it.
    void start_from_shell() {
        session_.emplace("bash --norc --noprofile -i", 80, 25);
        // In a subshell, so that a stop suspends the whole job and not only the game.
        tmux().type_line("(" + game_command() + ")");
    }
    // SDL's dummy audio driver keeps the sound's timing with no device, so that no audio
    // library reports a missing sound card when the game hands the terminal back.
    std::string game_command() const {
        // The markers are quoted so that a shell's echo of this command line does not show them.
        return "cd " + dir_.string() + " && stty -g > before && echo VORN-E2E-\"BEFORE\" && " +
               "LANG=C.UTF-8 TERM=tmux-256color SDL_AUDIODRIVER=dummy " + VORN_BINARY +
               "; echo \"EXIT=$?\" > status; stty -g > after; echo VORN-E2E-\"AFTER\"";
    }
    const TmuxSession& tmux() const { return *session_; }
    // Sends `signal_name` to this test's game alone (other tests may run games beside it).
    void signal_game(const std::string& signal_name) const {
        shell("pkill -" + signal_name + " -x -P " + tmux().pid() + " vorn");
    }

    // The game's exit status, once the shell around it has noted it.
    int exit_status() const {
        tmux().wait_for_text("VORN-E2E-AFTER");
        const std::string text = read_file(dir_ / "status");
        return text.rfind("EXIT=", 0) == 0 ? std::stoi(text.substr(5)) : -1;
    }
    // The terminal is back as the game found it: modes, main screen, visible cursor.
    void expect_terminal_given_back() const {
        EXPECT_EQ(read_file(dir_ / "before"), read_file(dir_ / "after"));
        EXPECT_EQ(tmux().format("alternate_on"), "0");
        EXPECT_EQ(tmux().format("cursor_flag"), "1");
        const std::string screen = tmux().screen();
        EXPECT_NE(screen.find("VORN-E2E-BEFORE"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Would You Like"), std::string::npos) << screen;
    }
    // The screen once the game has ended shows only what the shell around it printed.
    void expect_nothing_stray() const {
        std::istringstream screen(tmux().screen());
        for (std::string row; std::getline(screen, row);) {
            if (row.empty()) continue;
            EXPECT_TRUE(row == "VORN-E2E-BEFORE" || row == "VORN-E2E-AFTER") << '"' << row << '"';
        }
    }
    void expect_nothing_running() const {
        EXPECT_EQ(shell("pgrep -x -P " + tmux().pid() + " vorn"), "");
    }
    void answer(const std::string& wait_for, const std::string& line) const {
        ASSERT_TRUE(tmux().wait_for_text(wait_for)) << tmux().screen();
        tmux().type_line(line);
    }
    // Lines of the screen, 1-based.
    static std::string line(const std::string& screen, int row) {
        std::istringstream in(screen);
        std::string text;
        for (int r = 0; r < row && std::getline(in, text); ++r) {
        }
        return text;
    }
    void to_the_map() const {
        answer("Would You Like Color??", "N");
        answer("Would You Like To See The Credits??", "N");
        answer("Then On With The Game We Go.?", "n");
        ASSERT_TRUE(tmux().wait_for_text("(Q)uit.")) << tmux().screen();
    }

    fs::path dir_;
    std::optional<TmuxSession> session_;
};

}  // namespace vorn::e2e
