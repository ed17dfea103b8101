// Every way out, at every kind of wait: the exit status is the stated one, the terminal is given
// back exactly, nothing stray is left on the screen and nothing is left running.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "child_process.h"
#include "terminal_game.h"

namespace vorn::e2e {
namespace {

enum class Point { title, rising_line, question, key_wait, warble };

// A way to end the game: a key the terminal turns into a signal, or a signal sent to it.
struct Way {
    const char* name;
    const char* key;          // as tmux names it, or null
    const char* signal_name;  // for pkill, or null
    int signal_number;        // the signal the game dies by
};

constexpr Way ctrl_c{"ctrl_c", "C-c", nullptr, SIGINT};
constexpr Way ctrl_backslash{"ctrl_backslash", "C-\\", nullptr, SIGQUIT};
constexpr Way sigterm{"sigterm", nullptr, "TERM", SIGTERM};
constexpr Way sighup{"sighup", nullptr, "HUP", SIGHUP};
constexpr Way sigusr1{"sigusr1", nullptr, "USR1", SIGUSR1};

class ExitPaths : public TerminalGame, public testing::WithParamInterface<std::tuple<Point, Way>> {
  protected:
    void reach(Point point) const {
        switch (point) {
            case Point::title:
                ASSERT_TRUE(tmux().wait_for_text("T a r n v o l d e")) << tmux().screen();
                break;
            case Point::rising_line:
                answer("Would You Like Color??", "N");
                answer("Would You Like To See The Credits??", "Y");
                ASSERT_TRUE(tmux().wait_for_text("Rendelmar")) << tmux().screen();
                break;
            case Point::question:
                ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
                break;
            case Point::key_wait:
                to_the_map();
                break;
            case Point::warble:
                to_the_map();
                tmux().send("eess", true);
                ASSERT_TRUE(tmux().wait_for_text("old looking castle")) << tmux().screen();
                tmux().send("Enter");
                ASSERT_TRUE(tmux().wait_for_text("(S)tay or (G)o back.")) << tmux().screen();
                break;
        }
    }
    void end_by(const Way& way) const {
        if (way.key != nullptr) {
            tmux().send(way.key);
        } else {
            signal_game(way.signal_name);
        }
    }
};

// The game dies by the signal, so that a shell running it in a script stops there too, and
// only after giving the terminal back. After a hangup nothing at all is written: the terminal's
// modes come back, but the full screen is not even left.
TEST_P(ExitPaths, EndsCleanly) {
    const auto [point, way] = GetParam();
    start();
    reach(point);
    if (HasFatalFailure()) return;
    end_by(way);
    EXPECT_EQ(killed_by(), way.signal_number);
    EXPECT_EQ(exit_status(), 128 + way.signal_number);
    expect_nothing_running();
    if (way.signal_number == SIGHUP) {
        EXPECT_EQ(read_text(dir_ / "before"), read_text(dir_ / "after"));
        EXPECT_EQ(tmux().format("alternate_on"), "1");
        return;
    }
    expect_terminal_given_back();
    expect_nothing_stray();
}

constexpr const char* point_names[] = {"title", "rising_line", "question", "key_wait", "warble"};

void PrintTo(Point point, std::ostream* out) {
    *out << point_names[static_cast<int>(point)];
}
void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

std::string name_of(const testing::TestParamInfo<std::tuple<Point, Way>>& info) {
    return std::string(point_names[static_cast<int>(std::get<0>(info.param))]) + "_" +
           std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, ExitPaths,
    testing::Combine(testing::Values(Point::title, Point::rising_line, Point::question,
                                     Point::key_wait, Point::warble),
                     testing::Values(ctrl_c, ctrl_backslash, sigterm, sighup, sigusr1)),
    name_of);

// After a hangup not one byte more reaches the terminal: neither the sequences that leave the
// full screen nor what libraries wrote to standard error meanwhile.
TEST(TerminalHangup, NothingMoreIsWritten) {
    PtyProcess game({VORN_BINARY},
                    {"TERM=xterm-256color", "LANG=C.UTF-8", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.wait_for("Would You Like Color?")) << game.output();
    game.drain(std::chrono::milliseconds(200));
    const std::size_t before = game.output().size();
    kill(game.pid(), SIGHUP);
    EXPECT_EQ(game.wait_exit(), 128 + SIGHUP);
    EXPECT_EQ(game.killed_by(), SIGHUP);
    EXPECT_EQ(game.output().substr(before), "");
}

// Every other signal whose default action ends a process: the asynchronous ones end the run
// through the normal path, the faults of a crash restore the terminal in their handler. Either
// way the game dies by the signal with the terminal given back.
TEST_F(TerminalGame, EverySignalThatEndsAProcessGivesTheTerminalBackFirst) {
    // By number: pkill knows no names for the real-time signals.
    const std::pair<const char*, int> signals[] = {
        {"USR2", SIGUSR2}, {"PIPE", SIGPIPE},     {"ALRM", SIGALRM},   {"VTALRM", SIGVTALRM},
        {"PROF", SIGPROF}, {"XCPU", SIGXCPU},     {"XFSZ", SIGXFSZ},   {"IO", SIGIO},
        {"PWR", SIGPWR},   {"STKFLT", SIGSTKFLT}, {"RTMIN", SIGRTMIN}, {"RTMAX", SIGRTMAX},
        {"SEGV", SIGSEGV}, {"BUS", SIGBUS},       {"FPE", SIGFPE},     {"ILL", SIGILL},
        {"ABRT", SIGABRT}, {"TRAP", SIGTRAP},     {"SYS", SIGSYS},
    };
    for (const auto& [name, number] : signals) {
        SCOPED_TRACE(name);
        start();
        ASSERT_TRUE(tmux().wait_for_text("T a r n v o l d e")) << tmux().screen();
        signal_game(std::to_string(number));
        EXPECT_EQ(killed_by(), number);
        expect_terminal_given_back();
    }
}

// Thousands of signals as fast as a shell can send them: the first ends the run, and the
// terminal is given back before the default action of any of them can end the process.
TEST_F(TerminalGame, SignalFloodsStillGiveTheTerminalBackFirst) {
    for (const auto& [name, number] :
         {std::pair{"INT", SIGINT}, std::pair{"TERM", SIGTERM}, std::pair{"HUP", SIGHUP}}) {
        SCOPED_TRACE(name);
        start();
        ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
        shell(std::string("for pid in $(pgrep -x -s ") + tmux().pid() +
              " vorn); do for i in $(seq 3000); do kill -" + name +
              " $pid 2>/dev/null || break; done; done");
        EXPECT_EQ(killed_by(), number);
        EXPECT_EQ(read_text(dir_ / "before"), read_text(dir_ / "after"));
        if (number != SIGHUP) expect_terminal_given_back();
    }
}

// A standard descriptor that the game is started without is /dev/null to it, and nothing internal
// ever takes one of those numbers: without standard error it plays in the terminal (and Ctrl-C
// still ends it); without standard output it plays in plain mode into /dev/null, and Ctrl-C ends
// that too; without standard input it plays in plain mode, whose input ends at once.
TEST_F(TerminalGame, ClosedStandardDescriptorsAreNullDevices) {
    start(80, 25, "exec 2>&-");
    to_the_map();
    if (HasFatalFailure()) return;
    tmux().send("C-c");
    EXPECT_EQ(killed_by(), SIGINT);
    expect_terminal_given_back();
    expect_nothing_stray();

    start(80, 25, "exec 1>&-");
    ASSERT_TRUE(tmux().wait_for_text("playing in plain mode")) << tmux().screen();
    tmux().send("C-c");
    EXPECT_EQ(killed_by(), SIGINT);
    EXPECT_EQ(read_text(dir_ / "before"), read_text(dir_ / "after"));

    start(80, 25, "exec 0<&-");
    EXPECT_EQ(exit_status(), 3);
    EXPECT_EQ(killed_by(), 0);
    EXPECT_NE(tmux().screen().find("vorn: the input ended before the game did"), std::string::npos)
        << tmux().screen();
    EXPECT_EQ(read_text(dir_ / "before"), read_text(dir_ / "after"));
}

// With few descriptors left, starting fails at one step or another: each failure is one line that
// says so and status 1, never an abort; with enough the game plays.
TEST_F(TerminalGame, TooFewDescriptorsIsOneLineAndStatus1) {
#ifdef VORN_SANITIZED
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own, and curses leaks what "
                    "it set up when it cannot start";
#endif
    for (int limit = 4; limit <= 12; ++limit) {
        SCOPED_TRACE(limit);
        start(80, 25, "ulimit -n " + std::to_string(limit));
        tmux().wait_for([](const std::string& s) {
            return s.find("VORN-E2E-AFTER") != std::string::npos ||
                   s.find("T a r n v o l d e") != std::string::npos;
        });
        if (tmux().screen().find("T a r n v o l d e") != std::string::npos) {
            tmux().send("C-c");
            EXPECT_EQ(killed_by(), SIGINT);
            expect_terminal_given_back();
            continue;
        }
        EXPECT_EQ(exit_status(), 1);
        EXPECT_EQ(killed_by(), 0);
        std::istringstream screen(tmux().screen());
        std::vector<std::string> lines;
        for (std::string row; std::getline(screen, row);)
            if (!row.empty()) lines.push_back(row);
        ASSERT_EQ(lines.size(), 3u) << tmux().screen();
        EXPECT_EQ(lines[1].rfind("vorn: ", 0), 0u) << lines[1];
        // Whichever step it is, the reason given is the real one.
        EXPECT_NE(lines[1].find("Too many open files"), std::string::npos) << lines[1];
    }
}

// Flow control is off while the game runs: Ctrl-S and Ctrl-Q are keys, shown as their PC
// characters, and freeze nothing. The shell gets its flow control back afterwards.
TEST_F(TerminalGame, CtrlSAndCtrlQAreKeys) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    tmux().send("C-s");
    tmux().send("ab", true);
    tmux().send("C-q");
    tmux().send("c", true);
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color?? \u203cab\u25c4c")) << tmux().screen();
    tmux().send("C-c");
    EXPECT_EQ(killed_by(), SIGINT);
    expect_terminal_given_back();
}

// A terminal that takes no output (stopped by another program, or a connection that no longer
// drains) holds the game back, but never beyond a signal: Ctrl-C still ends it within a few
// seconds and the terminal's modes come back; what the terminal never took is dropped.
TEST_F(TerminalGame, AStoppedTerminalNeverHoldsTheGame) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    const auto flow = [this](const char* action) {
        shell(
            "perl -MPOSIX -e 'open(my $t, \"+<\", $ARGV[0]) or die; POSIX::tcflow(fileno($t), "
            "POSIX::" +
            std::string(action) + ")' " + tmux().format("pane_tty"));
    };
    flow("TCOOFF");
    tmux().send(std::string(300, 'x'), true);
    tmux().send("C-c");
    EXPECT_EQ(killed_by(), SIGINT);
    flow("TCOON");
    EXPECT_EQ(read_text(dir_ / "before"), read_text(dir_ / "after"));
    expect_nothing_running();
}

TEST_F(TerminalGame, ResizeStormDuringTheTitleAndAtAQuestion) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("T a r n v o l d e")) << tmux().screen();
    for (int i = 0; i < 30; ++i)
        tmux().resize(60 + 7 * (i % 9), 18 + (i % 13));
    tmux().resize(80, 25);
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) {
        return line(s, 10) == std::string(24, ' ') + "Would You Like Color??";
    })) << tmux().screen();
    for (int i = 0; i < 30; ++i)
        tmux().resize(81 + i, 25 + i % 4);
    tmux().resize(80, 25);
    tmux().type_line("N");
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) {
        return line(s, 10) == std::string(24, ' ') + "Would You Like To See The Credits??";
    })) << tmux().screen();
    tmux().send("C-c");
    EXPECT_EQ(exit_status(), 130);
    expect_terminal_given_back();
}

TEST_F(TerminalGame, AHugePasteAtAQuestionFillsTheLineAndNoMore) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??"));
    std::string paste;
    for (int i = 0; i < 6000; ++i)
        paste += static_cast<char>('a' + i % 26);
    tmux().send(paste, true);
    // The line holds 255 characters: from column 48 of row 10 on to column 62 of row 13.
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) { return line(s, 13).size() == 62; }))
        << tmux().screen();
    tmux().send("Enter");
    ASSERT_TRUE(tmux().wait_for_text("Command Not Understood!!")) << tmux().screen();
    tmux().send("C-c");
    EXPECT_EQ(exit_status(), 130);
    expect_terminal_given_back();
    expect_nothing_stray();
}

}  // namespace
}  // namespace vorn::e2e
