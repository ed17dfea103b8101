// What the terminal host sends, and what it holds back, through a pseudo-terminal of our own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "host/terminal/held_stderr.h"
#include "host/terminal/signals.h"
#include "host/terminal/terminal_output.h"

namespace vorn::host {
namespace {

using namespace std::chrono_literals;

class Pty {
  public:
    Pty() {
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) ADD_FAILURE();
        // Bytes reach the other side as written.
        termios modes{};
        tcgetattr(slave_, &modes);
        cfmakeraw(&modes);
        tcsetattr(slave_, TCSANOW, &modes);
    }
    ~Pty() {
        close(master_);
        close(slave_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int slave() const { return slave_; }
    // What has reached the other side within `limit`.
    std::string received(std::chrono::milliseconds limit = 200ms) const {
        std::string out;
        pollfd ready{master_, POLLIN, 0};
        while (poll(&ready, 1, static_cast<int>(limit.count())) == 1) {
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
};

// A readable descriptor, as the signal pipe is once a signal has come.
class Readable {
  public:
    Readable() {
        if (pipe(fds_) != 0 || write(fds_[1], "x", 1) != 1) ADD_FAILURE();
    }
    ~Readable() {
        close(fds_[0]);
        close(fds_[1]);
    }
    int fd() const { return fds_[0]; }

  private:
    int fds_[2] = {-1, -1};
};

TEST(TerminalOutput, WhatCursesWroteThenWhatWasAddedInOneGo) {
    Pty pty;
    TerminalOutput output(pty.slave());
    // Curses writes to the stream's descriptor; what stdio holds of the stream comes after it.
    ASSERT_EQ(write(fileno(output.stream()), "ab", 2), 2);
    std::fputs("cd", output.stream());
    output.add("ef");
    EXPECT_EQ(pty.received(50ms), "") << "nothing leaves before send";
    EXPECT_TRUE(output.send(-1));
    EXPECT_FALSE(output.pending());
    EXPECT_EQ(pty.received(), "abcdef");
    std::fputs("gh", output.stream());
    EXPECT_TRUE(output.send(-1));
    EXPECT_EQ(pty.received(), "gh");
}

// A terminal that takes nothing holds the bytes, not the caller: a send returns once the
// interrupting descriptor is readable, and the bytes go out, in order, when the terminal takes
// them again.
TEST(TerminalOutput, AStoppedTerminalKeepsTheFrameQueued) {
    Pty pty;
    TerminalOutput output(pty.slave());
    const Readable signal_came;
    ASSERT_EQ(tcflow(pty.slave(), TCOOFF), 0);
    output.add("frame");
    EXPECT_FALSE(output.send(signal_came.fd()));
    EXPECT_TRUE(output.pending());
    output.add(" and more");
    ASSERT_EQ(tcflow(pty.slave(), TCOON), 0);
    EXPECT_TRUE(output.send(signal_came.fd()));
    EXPECT_EQ(pty.received(), "frame and more");
}

TEST(TerminalOutput, HandingBackGivesUpOnAStoppedTerminal) {
    Pty pty;
    TerminalOutput output(pty.slave());
    ASSERT_EQ(tcflow(pty.slave(), TCOOFF), 0);
    output.add("leave");
    const auto before = std::chrono::steady_clock::now();
    output.send_within(100ms);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 100ms);
    EXPECT_FALSE(output.pending());
    ASSERT_EQ(tcflow(pty.slave(), TCOON), 0);
    EXPECT_EQ(pty.received(), "");
}

TEST(TerminalOutput, DroppedBytesNeverLeave) {
    Pty pty;
    TerminalOutput output(pty.slave());
    std::fputs("curses", output.stream());
    output.add("more");
    output.drop();
    EXPECT_TRUE(output.send(-1));
    EXPECT_EQ(pty.received(), "");
}

// A crash while the terminal takes nothing, as when it is still busy with a large frame, leaves
// the full screen once the terminal takes bytes again within a moment, and waits no longer than
// that for one that never does. The leave starts by ending any string the crash cut short.
TEST(CrashRestore, TheLeaveWaitsAMomentForRoom) {
    for (const bool resumes : {true, false}) {
        SCOPED_TRACE(resumes ? "the terminal takes bytes again" : "the terminal stays stopped");
        Pty pty;
        ASSERT_EQ(tcflow(pty.slave(), TCOOFF), 0);
        const auto before = std::chrono::steady_clock::now();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The handler puts back the modes of standard input: the pseudo-terminal's own here.
            dup2(pty.slave(), STDIN_FILENO);
            termios modes{};
            tcgetattr(STDIN_FILENO, &modes);
            const TerminalOutput output(pty.slave());
            const CrashRestore restore(modes, "leave", output.terminal_fd(), -1);
            raise(SIGSEGV);
            _exit(0);
        }
        std::this_thread::sleep_for(100ms);
        if (resumes) {
            ASSERT_EQ(tcflow(pty.slave(), TCOON), 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const auto took = std::chrono::steady_clock::now() - before;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
        if (!resumes) {
            EXPECT_LT(took, 5s);
            ASSERT_EQ(tcflow(pty.slave(), TCOON), 0);
        }
        EXPECT_EQ(pty.received(), resumes ? "\x1b\\leave" : "");
    }
}

// What libraries write to stderr while the game runs comes out when stderr is given back;
// after a hangup it is dropped where stderr is the terminal, and still written to a file.
TEST(HeldStderr, ShownAfterwardsUnlessTheTerminalIsGone) {
    struct Case {
        const char* name;
        bool to_terminal;
        bool terminal_lost;
        const char* shown;
    };
    for (const Case& c :
         {Case{"terminal", true, false, "noise"}, Case{"terminal after a hangup", true, true, ""},
          Case{"file after a hangup", false, true, "noise"}}) {
        SCOPED_TRACE(c.name);
        Pty pty;
        std::FILE* file = std::tmpfile();
        const int target = c.to_terminal ? pty.slave() : fileno(file);
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        dup2(target, STDERR_FILENO);
        std::string meanwhile;
        {
            HeldStderr held;
            ASSERT_EQ(write(STDERR_FILENO, "noise", 5), 5);
            meanwhile = c.to_terminal ? pty.received(50ms) : std::string();
            held.release(c.terminal_lost);
        }
        dup2(saved, STDERR_FILENO);
        close(saved);
        EXPECT_EQ(meanwhile, "");
        std::string shown;
        if (c.to_terminal) {
            shown = pty.received();
        } else {
            std::rewind(file);
            for (int ch; (ch = std::fgetc(file)) != EOF;)
                shown += static_cast<char>(ch);
        }
        std::fclose(file);
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace vorn::host
