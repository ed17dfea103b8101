#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "tests/temp_dir.h"
#include "tests/text_file.h"
#include "tmux_session.h"

namespace vorn::e2e {

namespace fs = std::filesystem;

using testing_support::read_text;

// The built game inside a shell that notes the terminal's modes before and after it, so that a
// test can tell whether the terminal was given back as it was.
class TerminalGame : public testing::Test {
  protected:
    void SetUp() override {
        if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    }
    void TearDown() override { session_.reset(); }

    // `setup` is run by a shell just before it becomes the game (a limit, a closed descriptor).
    void start(int width = 80, int height = 25, const std::string& setup = "") {
        const std::string script =
            "trap : INT TERM HUP; " + game_command(setup) + "; exec sleep 600";
        open_session("bash -c " + TmuxSession::quote(script), width, height);
    }
    // The game started from an interactive shell with job control, as a player starts it.
    void start_from_shell() {
        open_session("env HISTFILE= bash --norc --noprofile -i", 80, 25);
        // In a subshell, so that a stop suspends the whole job and not only the game.
        tmux().type_line("(" + game_command() + ")");
    }
    // A perl between the shell and the game notes whether it exited or died by a signal, which the
    // shell's $? does not tell apart; no core is dumped for the signals that would dump one.
    std::string game_command(const std::string& setup = "") const {
        const std::string game =
            (setup.empty() ? std::string(VORN_BINARY)
                           : "sh -c " + TmuxSession::quote(setup + "; exec \"$0\" \"$@\"") + " " +
                                 VORN_BINARY) +
            options_;
        // The markers are quoted so that a shell's echo of this command line does not show them.
        return "cd " + dir_.path().string() + " && ulimit -c 0 && stty -g > before && " +
               "echo VORN-E2E-\"BEFORE\" && " + game_environment(home()) + " perl -e " +
               TmuxSession::quote(
                   "system @ARGV; open my $f, '>', 'status'; "
                   "printf $f 'EXIT=%d SIGNAL=%d', $? >> 8, $? & 127") +
               " " + game + "; stty -g > after; echo VORN-E2E-\"AFTER\"";
    }
    // A fresh pane running `command`, with nothing left of an earlier game: no game kept by it
    // either, unless `keep_games_`.
    void open_session(const std::string& command, int width, int height) {
        session_.reset();
        for (const char* name : {"before", "after", "status"})
            fs::remove(dir_ / name);
        if (!keep_games_) fs::remove_all(home());
        ended_.reset();
        session_.emplace(command, width, height);
    }
    const TmuxSession& tmux() const { return *session_; }
    // The game's home, where it keeps a game in state/vorn/.
    fs::path home() const { return dir_ / "home"; }
    // Sends `signal_name` to this test's game alone (other tests may run games beside it): the
    // game runs in the session of the pane's shell.
    void signal_game(const std::string& signal_name) const {
        shell("pkill -" + signal_name + " -x -s " + tmux().pid() + " vorn");
    }

    // The game's exit status as a shell shows it (128 + the signal after a death by a signal),
    // once the shell around it has noted it.
    int exit_status() const {
        const auto [status, signal_number] = ending();
        return signal_number != 0 ? 128 + signal_number : status;
    }
    // The signal the game died by, or 0 when it exited.
    int killed_by() const { return ending().second; }
    // The terminal is back as the game found it: modes, main screen, visible cursor.
    void expect_terminal_given_back() const {
        EXPECT_EQ(read_text(dir_ / "before"), read_text(dir_ / "after"));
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
        EXPECT_EQ(shell("pgrep -x -s " + tmux().pid() + " vorn"), "");
    }
    // The process states ("S", "T", …) of this test's games, one a line.
    std::string game_states() const {
        return shell("pids=$(pgrep -d, -x -s " + tmux().pid() + " vorn) && ps -o stat= -p $pids");
    }
    // How many bytes the game's main thread has read so far; at a wait it reads only what is
    // typed. 0 while no game runs.
    std::uint64_t game_bytes_read() const {
        const std::string pid = shell("pgrep -x -s " + tmux().pid() + " vorn");
        if (pid.empty()) return 0;
        const std::string id = pid.substr(0, pid.find('\n'));
        std::istringstream io(read_text("/proc/" + id + "/task/" + id + "/io"));
        for (std::string name; io >> name;) {
            std::uint64_t count = 0;
            io >> count;
            if (name == "rchar:") return count;
        }
        return 0;
    }
    // Types `keys` literally and waits until the game has read them, which a test needs when
    // what it checks is that the game did nothing with them.
    void type_and_wait_until_read(const std::string& keys) const {
        const std::uint64_t before = game_bytes_read();
        tmux().send(keys, true);
        ASSERT_TRUE(tmux().wait_for([&](const std::string&) {
            return game_bytes_read() >= before + keys.size();
        })) << "the game never read "
            << keys;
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

    testing_support::TempDir dir_;
    std::optional<TmuxSession> session_;
    bool keep_games_ = false;
    // Given to the game after its name, each after a blank.
    std::string options_;

  private:
    // The exit status and the signal the game died by, or -1 and 0 when it never ended. Known
    // once the shell has noted the modes after it; the shell's last line then follows, unless
    // the game left the screen in a state where it cannot be read (after a hangup).
    std::pair<int, int> ending() const {
        if (ended_) return *ended_;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end) {
            const std::string after = read_text(dir_ / "after");
            if (!after.empty() && after.back() == '\n') break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        tmux().wait_for_text("VORN-E2E-AFTER", std::chrono::milliseconds(2000));
        int status = -1;
        int signal_number = 0;
        if (std::sscanf(read_text(dir_ / "status").c_str(), "EXIT=%d SIGNAL=%d", &status,
                        &signal_number) != 2)
            return {-1, 0};
        ended_.emplace(status, signal_number);
        return *ended_;
    }
    mutable std::optional<std::pair<int, int>> ended_;
};

}  // namespace vorn::e2e
