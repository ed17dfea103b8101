// Whole-process figures of the window program: the time from its start to the first frame on
// the screen with no audio device, SDL's dummy driver and its disk driver; CPU while it waits
// for the player (at a question and at the map's key wait); and memory before and after the
// window is resized to 20000 x 20000. The X
// figures come from an Xvfb of the bench's own (Debian package xvfb); the same CPU figures
// under SDL's offscreen driver follow for comparison.
//
//   build/window_figures [path/to/vorn-window]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/process_cpu.h"
#include "tests/e2e/xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

using vorn::e2e::Xvfb;

class Game {
  public:
    // `settings` are NAME=value pairs for the environment; SDL's dummy audio driver unless they
    // name another (an empty SDL_AUDIODRIVER= leaves the choice to SDL).
    Game(const char* binary, const std::vector<std::string>& settings) {
        dir_ = fs::temp_directory_path() / ("vorn-window-figures-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
            for (const std::string& setting : settings)
                putenv(const_cast<char*>(setting.c_str()));
            if (const char* audio = std::getenv("SDL_AUDIODRIVER"); audio && *audio == '\0')
                unsetenv("SDL_AUDIODRIVER");
            setenv("VORN_WINDOW_SNAPSHOT", snapshot().c_str(), 1);
            // A fresh state folder: each run opens at the size a first start does.
            setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
            execl(binary, binary, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Game() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }
    std::string snapshot() const { return (dir_ / "shown.ppm").string(); }
    // Waits until the game has waited for a key once.
    void wait_for_question() const {
        const auto end = Clock::now() + 30s;
        while (!fs::exists(snapshot())) {
            if (Clock::now() > end) throw std::runtime_error("the game never asked");
            std::this_thread::sleep_for(10ms);
        }
    }

    pid_t pid() const { return pid_; }

  private:
    fs::path dir_;
    pid_t pid_ = -1;
};

// A window that goes away while it is looked at is no reason to end the bench.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

using XConnection = std::unique_ptr<Display, int (*)(Display*)>;

// The X server may take a moment to take connections after it has named its display.
XConnection connect(const std::string& display_name) {
    XSetErrorHandler(ignore_x_error);
    for (const auto end = Clock::now() + 10s; Clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        if (Display* display = XOpenDisplay(display_name.c_str()))
            return XConnection(display, &XCloseDisplay);
    }
    throw std::runtime_error("cannot reach the X server " + display_name);
}

// The game's window, if `event` maps it: SDL may map windows of its own while it starts, and
// remakes the game's when its renderer needs another kind; the game's is named after it.
std::optional<Window> mapped_game_window(Display* display, const XEvent& event) {
    if (event.type != MapNotify) return std::nullopt;
    char* name = nullptr;
    bool found = false;
    if (XFetchName(display, event.xmap.window, &name) != 0 && name != nullptr) {
        found = std::string(name) == "Vorn";
        XFree(name);
    }
    if (!found) return std::nullopt;
    return event.xmap.window;
}

// The game's window as last mapped, after the events that have come; `window` if none maps one.
Window latest_game_window(Display* display, Window window) {
    while (XPending(display) != 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (const auto mapped = mapped_game_window(display, event)) window = *mapped;
    }
    return window;
}

// Waits for the game's window. Call after selecting SubstructureNotifyMask on the root, before
// the start.
Window game_window(Display* display, Clock::time_point start) {
    for (;;) {
        if (Clock::now() - start > 30s) throw std::runtime_error("no window appeared");
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (const auto mapped = mapped_game_window(display, event)) return *mapped;
    }
}

// From the start of the program until its window shows the title's blue, in milliseconds.
double first_frame_ms(const char* binary, const std::string& display_name,
                      const std::string& audio) {
    const XConnection display = connect(display_name);
    const Window root = DefaultRootWindow(display.get());
    XSelectInput(display.get(), root, SubstructureNotifyMask);
    XSync(display.get(), False);
    const auto start = Clock::now();
    Game game(binary, {"DISPLAY=" + display_name, "SDL_AUDIODRIVER=" + audio});
    Window window = game_window(display.get(), start);
    unsigned long pixel = 0;
    for (;;) {
        if (Clock::now() - start > 30s) {
            char seen[64];
            std::snprintf(seen, sizeof seen, " (last seen: %06lx)", pixel & 0xFFFFFF);
            throw std::runtime_error(std::string("the title never showed") + seen);
        }
        // A point of the title's blue ground, away from its words and drawings, read from the
        // screen as the player sees it. Looked up each time: the window may be remade or move.
        window = latest_game_window(display.get(), window);
        XWindowAttributes attributes;
        int x = 0;
        int y = 0;
        Window child = 0;
        if (XGetWindowAttributes(display.get(), window, &attributes) != 0 &&
            XTranslateCoordinates(display.get(), window, root, attributes.width / 32,
                                  attributes.height / 20, &x, &y, &child) != 0 &&
            x >= 0 && y >= 0) {
            XImage* image = XGetImage(display.get(), root, x, y, 1, 1, AllPlanes, ZPixmap);
            pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
            if (image != nullptr) XDestroyImage(image);
            if ((pixel & 0xFFFFFF) == 0x0000AA) break;
        }
        std::this_thread::sleep_for(1ms);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median_first_frame_ms(const char* binary, const std::string& display_name,
                             const std::string& audio) {
    std::vector<double> starts;
    for (int run = 0; run < 5; ++run)
        starts.push_back(first_frame_ms(binary, display_name, audio));
    std::sort(starts.begin(), starts.end());
    return starts[2];
}

long status_kb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

struct Memory {
    double at_question;  // peak memory at the first question, in MB
    double resized;      // the peak after the window is resized to 20000 x 20000
};

// The game waiting at its first question, before and after its window is resized to
// 20000 x 20000.
Memory huge_window_peak_mb(const char* binary, const std::string& display_name) {
    const XConnection display = connect(display_name);
    const Window root = DefaultRootWindow(display.get());
    XSelectInput(display.get(), root, SubstructureNotifyMask);
    XSync(display.get(), False);
    Game game(binary, {"DISPLAY=" + display_name});
    Window window = game_window(display.get(), Clock::now());
    game.wait_for_question();
    window = latest_game_window(display.get(), window);
    std::this_thread::sleep_for(1s);
    Memory memory{};
    memory.at_question = static_cast<double>(status_kb(game.pid(), "VmHWM")) / 1024.0;
    XResizeWindow(display.get(), window, 20000, 20000);
    XSync(display.get(), False);
    std::this_thread::sleep_for(3s);
    memory.resized = static_cast<double>(status_kb(game.pid(), "VmHWM")) / 1024.0;
    return memory;
}

struct Idle {
    double question;
    double key_wait;
};

Idle idle_figures(const char* binary, const std::string& video) {
    Idle idle{};
    {
        Game game(binary, {video});
        game.wait_for_question();
        std::this_thread::sleep_for(3s);
        idle.question = vorn::bench::idle_cpu_percent(game.pid(), 10s);
    }
    {
        Game game(binary, {video, "VORN_WINDOW_SCRIPT=N{Return}|N{Return}|n{Return}"});
        game.wait_for_question();
        std::this_thread::sleep_for(3s);
        idle.key_wait = vorn::bench::idle_cpu_percent(game.pid(), 10s);
    }
    return idle;
}

}  // namespace

int main(int argc, char** argv) {
    const char* binary = argc > 1 ? argv[1] : "build/vorn-window";
    const Xvfb xvfb;
    std::printf("| figure | value |\n|---|---|\n");
    for (const auto& [name, audio] :
         {std::pair{"no audio device", ""}, std::pair{"dummy", "dummy"}, std::pair{"disk", "disk"}})
        std::printf(
            "| start to first frame on screen (X11, Xvfb), audio %s, median of 5 | %.1f ms |\n",
            name, median_first_frame_ms(binary, xvfb.display(), audio));
    const Idle x11 = idle_figures(binary, "DISPLAY=" + xvfb.display());
    std::printf("| CPU idle at a question, 10 s (X11, dummy audio) | %.3f %% of one core |\n",
                x11.question);
    std::printf(
        "| CPU idle at the map's key wait, 10 s (X11, dummy audio) | %.3f %% of one core |\n",
        x11.key_wait);
    const Memory memory = huge_window_peak_mb(binary, xvfb.display());
    std::printf("| peak memory at the first question | %.1f MB |\n", memory.at_question);
    std::printf("| peak memory, window then resized to 20000 x 20000 | %.1f MB |\n",
                memory.resized);
    const Idle offscreen = idle_figures(binary, "SDL_VIDEODRIVER=offscreen");
    std::printf("| CPU idle at a question, 10 s (offscreen driver) | %.3f %% of one core |\n",
                offscreen.question);
    std::printf(
        "| CPU idle at the map's key wait, 10 s (offscreen driver) | %.3f %% of one core |\n",
        offscreen.key_wait);
    return 0;
}
