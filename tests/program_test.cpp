// The one run path of both programs: its exit statuses, and reports that come only after the
// display has been handed back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/program/program.h"
#include "base/fatal_error.h"
#include "host/common/standard_descriptors.h"
#include "host/headless/headless_host.h"
#include "host/tick_sides/tick_sides.h"

namespace vorn::app {
namespace {

// Where stderr goes while a test runs, and what was written there.
class CapturedStderr {
  public:
    CapturedStderr() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~CapturedStderr() { restore(); }
    std::string text() {
        restore();
        std::string out;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;)
            out += static_cast<char>(c);
        return out;
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

// A headless host that notes on stderr when it hands the display back, and can fail its first
// wait for a key as a model refusal would, or with whatever `failure` throws.
class NotingHost : public host::HeadlessHost {
  public:
    explicit NotingHost(bool refuse, std::function<void()> failure = {})
        : refuse_(refuse), failure_(std::move(failure)) {}
    ~NotingHost() override { std::fputs("[display handed back]\n", stderr); }
    void wait_for_key(const host::Display& display, console::KeyQueue& keys) override {
        if (refuse_) throw FatalError("locate(26, 1)", SourceLocation::current());
        if (failure_) failure_();
        host::HeadlessHost::wait_for_key(display, keys);
    }

  private:
    bool refuse_;
    std::function<void()> failure_;
};

struct StatusCase {
    const char* name;
    bool refuse;
    const char* keys;
    int status;
    const char* report;  // what stderr holds after the display was handed back
};

TEST(Program, StatusesAndReportsAfterTheDisplayIsHandedBack) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const StatusCase cases[] = {
        {"fatal error", true, "", 5, "vorn: error 5 (illegal function call) in locate(26, 1) at "},
        {"farewell", false, "N\rN\rn\rq", 0, ""},
        {"script used up", false, "", host::HeadlessHost::script_ended_status, ""},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedStderr captured;
        const int status = run_program(
            "vorn",
            [&] {
                auto host = std::make_unique<NotingHost>(c.refuse);
                if (c.keys[0] != '\0') {
                    host->type(c.keys);
                    host->type_line("y");
                }
                return host;
            },
            host::open_tick_side);
        const std::string text = captured.text();
        EXPECT_EQ(status, c.status);
        const std::string handed_back = "[display handed back]\n";
        ASSERT_EQ(text.rfind(handed_back, 0), 0u) << text;
        EXPECT_EQ(text.substr(handed_back.size(), std::string(c.report).size()), c.report);
    }
}

TEST(Program, AHostThatCannotStartIsOneLineAndStatus1) {
    CapturedStderr captured;
    const int status = run_program(
        "vorn", []() -> std::unique_ptr<host::Host> { throw host::StartError("TERM is not set"); },
        host::open_tick_side);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(captured.text(), "vorn: TERM is not set\n");
}

// A run that a signal ends hands the display back, then dies by that signal, so that the parent
// sees it.
TEST(ProgramDeathTest, ASignalEndsTheRunAndThenTheProgram) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) {
        SCOPED_TRACE(number);
        EXPECT_EXIT(run_program(
                        "vorn",
                        [number] {
                            return std::make_unique<NotingHost>(false, [number] {
                                throw host::Shutdown::by_signal(number, number == SIGHUP);
                            });
                        },
                        nullptr),
                    testing::KilledBySignal(number), "\\[display handed back\\]");
    }
}

// Whatever fails to be set up, before the host or during the run, is one line and status 1, after
// the display has been handed back.
TEST(Program, AnyFailureToSetUpIsOneLineAndStatus1) {
    struct Case {
        const char* name;
        HostFactory open_host;
        const char* report;
    };
    const Case cases[] = {
        {"no memory for the host", []() -> std::unique_ptr<host::Host> { throw std::bad_alloc(); },
         "vorn: std::bad_alloc\n"},
        {"no thread during the run",
         [] {
             return std::make_unique<NotingHost>(
                 false, [] { throw std::runtime_error("cannot start a thread"); });
         },
         "[display handed back]\nvorn: cannot start a thread\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedStderr captured;
        EXPECT_EQ(run_program("vorn", c.open_host, nullptr), 1);
        EXPECT_EQ(captured.text(), c.report);
    }
}

// A program started with standard descriptors closed finds /dev/null on them, so that nothing it
// opens later can take their numbers.
TEST(ProgramDeathTest, ClosedStandardDescriptorsBecomeTheNullDevice) {
    EXPECT_EXIT(
        {
            close(STDIN_FILENO);
            close(STDERR_FILENO);
            struct stat null_device {};
            stat("/dev/null", &null_device);
            bool null = host::open_standard_descriptors();
            for (const int fd : {STDIN_FILENO, STDERR_FILENO}) {
                struct stat opened {};
                null = null && fstat(fd, &opened) == 0 && opened.st_rdev == null_device.st_rdev;
            }
            const int next = open("/dev/null", O_RDONLY);
            _exit(null && next > STDERR_FILENO ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vorn::app
