// The built vorn-window under SDL's offscreen video driver and disk audio: keys given as SDL
// events through VORN_WINDOW_SCRIPT, the picture read back through VORN_WINDOW_SNAPSHOT.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "../window_support.h"
#include "app/keeping/continue_question.h"
#include "tests/sample_analysis.h"
#include "tests/temp_dir.h"
#include "tests/text_file.h"
#include "tmux_session.h"

extern char** environ;

namespace vorn::host {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using window_testing::first_difference;
using window_testing::read_ppm;
using window_testing::screen_after;
using window_testing::shrink;

const std::string to_the_map = "N{Return}|N{Return}|n{Return}";

// One run of the window program in a directory of its own, which is its home.
class WindowRun {
  public:
    // `extra` adds to the environment, or removes a variable given an empty value.
    explicit WindowRun(const std::string& script,
                       const std::map<std::string, std::string>& extra = {}) {
        std::map<std::string, std::string> variables = {
            {"SDL_VIDEODRIVER", "offscreen"},
            {"SDL_AUDIODRIVER", "disk"},
            {"SDL_DISKAUDIOFILE", (dir_ / "audio.raw").string()},
            {"VORN_WINDOW_SCRIPT", script},
            {"VORN_WINDOW_SNAPSHOT", snapshot_path()},
            {"HOME", dir_.path().string()},
            {"XDG_STATE_HOME", (dir_ / "state").string()},
        };
        for (const auto& [name, value] : extra)
            variables[name] = value;
        std::vector<std::string> settings;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string setting = *entry;
            if (variables.count(setting.substr(0, setting.find('='))) == 0)
                settings.push_back(setting);
        }
        for (const auto& [name, value] : variables)
            settings.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& setting : settings)
            envp.push_back(setting.data());
        envp.push_back(nullptr);
        const std::string errors = (dir_ / "stderr").string();
        pid_ = fork();
        if (pid_ == 0) {
            // The window ends with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDERR_FILENO);
            // No core for the signals that would dump one.
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            const char* binary = VORN_WINDOW_BINARY;
            char* const argv[] = {const_cast<char*>(binary), nullptr};
            execve(binary, argv, envp.data());
            _exit(127);
        }
    }
    ~WindowRun() {
        if (!status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // The exit status, 128 + the signal for a death by signal; -1 if it does not end in time.
    int status(std::chrono::seconds limit = 60s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!status_ && std::chrono::steady_clock::now() < end) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                killed_by_ = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
            } else {
                std::this_thread::sleep_for(20ms);
            }
        }
        return status_.value_or(-1);
    }
    // The signal the program died by, once status() has seen it end; 0 when it exited.
    int killed_by() const { return killed_by_; }
    void signal(int number) const { kill(pid_, number); }
    std::string snapshot_path() const { return (dir_ / "window.ppm").string(); }
    // The loudest sample the program played.
    float loudest_sample() const {
        float loudest = 0.0f;
        for (const float sample : sound::read_samples(dir_ / "audio.raw"))
            loudest = std::max(loudest, std::abs(sample));
        return loudest;
    }
    std::string errors() const { return testing_support::read_text(dir_ / "stderr"); }
    // The frame the window shows at its own size, from the last snapshot; empty when there is
    // none yet or it is not a whole-number enlargement of a frame of `width` x 200.
    std::optional<Frame> shown(int width = 640) const {
        const auto image = read_ppm(snapshot_path());
        if (!image) return std::nullopt;
        return shrink(*image, width, 200);
    }
    // Waits until the window shows `expected` at a wait for a key.
    bool shows(const Frame& expected, std::chrono::seconds limit = 60s) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (shown(expected.width) == expected) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

  private:
    testing_support::TempDir dir_{"vorn-window-e2e"};
    pid_t pid_ = -1;
    std::optional<int> status_;
    int killed_by_ = 0;
};

Frame frame_after(const std::vector<std::string>& keys) {
    return render_text(screen_after(keys), {});
}

// Where `shown` differs from the screen after `keys`, as first_difference tells it; empty when
// they match.
std::string difference_after(const Frame& shown, const std::vector<std::string>& keys) {
    return first_difference(shown, render_text(screen_after(keys), {}));
}

TEST(WindowProgram, KeysToTheMapThenTheCloseButtonEndsWith130) {
    WindowRun run(to_the_map + "|{close}");
    EXPECT_EQ(run.status(), 130) << run.errors();
    const auto shown = run.shown();
    ASSERT_TRUE(shown.has_value()) << "no whole-number enlargement of a 640 x 200 frame";
    EXPECT_EQ(first_difference(*shown, frame_after({"N\r", "N\r", "n\r"})), "");
}

// The close button at every kind of wait: the title, a rising line (both closed by time), a
// question, the key wait and while the warble plays. Each ends at once with status 130.
TEST(WindowProgram, CloseButtonAtEveryKindOfWaitEndsWith130) {
    struct Point {
        const char* name;
        std::string script;
        const char* close_after_ms;
    };
    const Point points[] = {
        {"title", "", "400"},
        {"rising line", "N{Return}|Y{Return}", "5000"},
        {"question", "{close}", nullptr},
        {"key wait", to_the_map + "|{close}", nullptr},
        {"warble", to_the_map + "|eess|{Return}|{close}", nullptr},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.name);
        std::map<std::string, std::string> extra;
        if (point.close_after_ms != nullptr)
            extra["VORN_WINDOW_CLOSE_AFTER_MS"] = point.close_after_ms;
        WindowRun run(point.script, extra);
        EXPECT_EQ(run.status(20s), 130) << run.errors();
        EXPECT_EQ(run.killed_by(), 0) << "the close button exits with its own status";
    }
}

// Every signal that ends a process ends the run, and the program then dies by it, so that a
// script that started it stops there too.
TEST(WindowProgram, SignalsAtTheMapEndTheRunAndThenTheProgram) {
    const Frame map = frame_after({"N\r", "N\r", "n\r"});
    for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(number);
        WindowRun run(to_the_map);
        ASSERT_TRUE(run.shows(map)) << run.errors();
        run.signal(number);
        EXPECT_EQ(run.status(), 128 + number) << run.errors();
        EXPECT_EQ(run.killed_by(), number);
    }
}

TEST(WindowProgram, EditingKeysTextAndAltEnterReachTheGameOnceEach) {
    // Esc clears "x", Backspace takes back "z", Alt+Enter only switches to full screen, and the
    // keypad's Enter answers "N". At the next question a typed "é" shows as its PC character.
    WindowRun run("x{Escape}Nz{Backspace}{alt+Return}{Keypad Enter}|\xC3\xA9|{close}");
    EXPECT_EQ(run.status(), 130) << run.errors();
    const auto shown = run.shown();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(difference_after(*shown, {"N\r", "\x82"}), "");
}

// After the farewell the window keeps showing it until a key, a click or the close button, and
// then ends with status 0.
TEST(WindowProgram, TheFarewellStaysUntilAKeyAClickOrTheCloseButton) {
    const std::string quit = to_the_map + "|Q|y{Return}";
    const Frame farewell = frame_after({"N\r", "N\r", "n\r", "Q", "y\r"});
    {
        WindowRun run(quit);
        ASSERT_TRUE(run.shows(farewell)) << run.errors();
        EXPECT_EQ(run.status(2s), -1) << "ended without being dismissed";
        run.signal(SIGTERM);
        EXPECT_EQ(run.status(), 143) << run.errors();
    }
    for (const char* dismiss : {"{Return}", "x", "{click}", "{close}"}) {
        SCOPED_TRACE(dismiss);
        WindowRun run(quit + "|" + dismiss);
        EXPECT_EQ(run.status(), 0) << run.errors();
        const auto shown = run.shown();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(first_difference(*shown, farewell), "");
    }
}

// A game closed in the window is offered at the next start: the window asks on a screen of its
// own before the game's, and goes on where the game was left; so does the terminal.
TEST(WindowProgram, AGameClosedGoesOnInTheNextWindowAndInTheTerminal) {
    const testing_support::TempDir home_folder("vorn-window-home");
    const fs::path& home = home_folder.path();
    const std::map<std::string, std::string> shared = {
        {"HOME", home.string()}, {"XDG_STATE_HOME", (home / "state").string()}};
    const fs::path record = home / "state/vorn/game.keys";
    {
        WindowRun run(to_the_map + "|e|e|{close}", shared);
        ASSERT_EQ(run.status(), 130) << run.errors();
    }
    {
        WindowRun run("{close}", shared);
        ASSERT_EQ(run.status(), 130) << run.errors();
        struct stat status {};
        ASSERT_EQ(stat(record.c_str(), &status), 0);
        const std::string question =
            app::continue_question(status.st_mtime, std::time(nullptr), game::Place::desert);
        const auto shown = run.shown();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(first_difference(*shown, render_text(app::question_screen(question), {})), "")
            << question;
    }
    {
        WindowRun run("y|{close}", shared);
        ASSERT_EQ(run.status(), 130) << run.errors();
        const auto shown = run.shown();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(difference_after(*shown, {"N\r", "N\r", "n\r", "e", "e"}), "");
    }
#ifdef VORN_BINARY
    if (e2e::have_tmux()) {
        e2e::TmuxSession terminal(
            "env " + e2e::game_environment(home) + " " + VORN_BINARY + "; sleep 600", 80, 25);
        EXPECT_TRUE(terminal.wait_for_text("in the desert. Continue? [Y/n]")) << terminal.screen();
        terminal.send("Enter");
        EXPECT_TRUE(terminal.wait_for_text("you are at     5             3")) << terminal.screen();
    }
#endif
}

// F2 switches the sound off and on, and the window remembers the choice for the next run: the
// castle's warble is not heard after F2, and heard after F2 in the next run, which starts muted.
TEST(WindowProgram, TheMuteKeySilencesTheSoundAndIsRemembered) {
    const testing_support::TempDir state_folder("vorn-window-mute");
    const fs::path& state = state_folder.path();
    const std::string to_the_warble_and_out =
        "|N{Return}|n{Return}|eess|{Return}|g{Return}|Q|y{Return}|x";
    const auto kept = [&state] { return testing_support::read_text(state / "vorn" / "window"); };
    for (const bool heard : {false, true}) {
        SCOPED_TRACE(heard ? "second run" : "first run");
        WindowRun run("{F2}N{Return}" + to_the_warble_and_out,
                      {{"XDG_STATE_HOME", state.string()}});
        EXPECT_EQ(run.status(), 0) << run.errors();
        if (heard) {
            EXPECT_GT(run.loudest_sample(), 0.1f);
            EXPECT_NE(kept().find("mute no\n"), std::string::npos) << kept();
        } else {
            EXPECT_EQ(run.loudest_sample(), 0.0f);
            EXPECT_NE(kept().find("mute yes\n"), std::string::npos) << kept();
        }
    }
}

TEST(WindowProgram, RefusalsToStartAreOneLineAndStatus1) {
    const std::vector<std::map<std::string, std::string>> cases = {
        {{"SDL_VIDEODRIVER", "no-such-driver"}},
        {{"VORN_WINDOW_CLOSE_AFTER_MS", "soon"}},
        {{"VORN_WINDOW_CLOSE_AFTER_MS", "-5"}},
        {{"VORN_WINDOW_CLOSE_AFTER_MS", "100ms"}},
        // SDL would fall back on drawing nowhere; the game must not run unseen.
        {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
        // A display that cannot be reached is named, and no other kind of display is tried
        // (a Wayland library would complain of its runtime folder).
        {{"SDL_VIDEODRIVER", ""},
         {"DISPLAY", ":9999"},
         {"WAYLAND_DISPLAY", ""},
         {"XDG_RUNTIME_DIR", ""}},
        // A test hook's setting that is not a number is refused, not read as 0.
        {{"VORN_WINDOW_CLOSE_AFTER_MS", "soon"}},
        {{"VORN_WINDOW_CLOSE_AFTER_MS", "-5"}},
    };
    for (const auto& environment : cases) {
        WindowRun run("", environment);
        EXPECT_EQ(run.status(10s), 1);
        const std::string errors = run.errors();
        EXPECT_EQ(errors.rfind("vorn-window: ", 0), 0U) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        if (environment.count("DISPLAY") != 0 && !environment.at("DISPLAY").empty()) {
            EXPECT_EQ(errors, "vorn-window: cannot open a window on DISPLAY ':9999'\n");
        }
    }
}

}  // namespace
}  // namespace vorn::host
