// The one run path of both programs: its exit statuses, and reports that come only after the
// display has been handed back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/program.h"
#include "base/fatal_error.h"
#include "host/audio/open_sound.h"
#include "host/headless/headless_host.h"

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
// wait for a key as a model refusal would.
class NotingHost : public host::HeadlessHost {
  public:
    explicit NotingHost(bool refuse) : refuse_(refuse) {}
    ~NotingHost() override { std::fputs("[display handed back]\n", stderr); }
    void wait_for_key(const host::Display& display, console::KeyQueue& keys) override {
        if (refuse_) throw FatalError("locate(26, 1)", SourceLocation::current());
        host::HeadlessHost::wait_for_key(display, keys);
    }

  private:
    bool refuse_;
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
            host::open_sound_output);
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
        host::open_sound_output);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(captured.text(), "vorn: TERM is not set\n");
}

}  // namespace
}  // namespace vorn::app
