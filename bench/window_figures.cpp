// Whole-process figures of the window program: the time from its start to the first frame on
// the screen, and CPU while it waits for the player (at a question, where the cursor blinks, and
// at the map's key wait, where nothing moves). The X figures come from an Xvfb of the bench's
// own (Debian package xvfb); the same CPU figures under SDL's offscreen driver follow for
// comparison.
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
    Game(const char* binary, const std::vector<std::string>& settings) {
        dir_ = fs::temp_directory_path() / ("vorn-window-figures-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            for (const std::string& setting : settings)
                putenv(const_cast<char*>(setting.c_str()));
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("VORN_WINDOW_SNAPSHOT", snapshot().c_str(), 1);
            execl(binary, binary, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Game() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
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

// From the start of the program until its window shows the title's blue, in milliseconds.
// A window that goes away while it is looked at is no reason to end the bench.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

double first_frame_ms(const char* binary, const std::string& display_name) {
    XSetErrorHandler(ignore_x_error);
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(display_name.c_str()),
                                                              &XCloseDisplay);
    if (!display) throw std::runtime_error("cannot reach the X server " + display_name);
    const Window root = DefaultRootWindow(display.get());
    XSelectInput(display.get(), root, SubstructureNotifyMask);
    XSync(display.get(), False);
    const auto start = Clock::now();
    Game game(binary, {"DISPLAY=" + display_name});
    Window window = 0;
    while (window == 0) {
        if (Clock::now() - start > 30s) throw std::runtime_error("no window appeared");
        if (XPending(display.get()) == 0) {
            pollfd fd{ConnectionNumber(display.get()), POLLIN, 0};
            poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display.get(), &event);
        // SDL may map windows of its own while it starts; the game's is named after it.
        if (event.type != MapNotify) continue;
        char* name = nullptr;
        if (XFetchName(display.get(), event.xmap.window, &name) != 0 && name != nullptr) {
            if (std::string(name) == "Vorn") window = event.xmap.window;
            XFree(name);
        }
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display.get(), window, &attributes);
    // A point of the title's blue ground, away from its words and drawings, read from the
    // screen as the player sees it.
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display.get(), window, root, attributes.width / 32,
                          attributes.height / 20, &x, &y, &child);
    for (;;) {
        if (Clock::now() - start > 30s) throw std::runtime_error("the title never showed");
        XImage* image = XGetImage(display.get(), root, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
        if (image != nullptr) XDestroyImage(image);
        if ((pixel & 0xFFFFFF) == 0x0000AA) break;
        std::this_thread::sleep_for(1ms);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
        std::this_thread::sleep_for(500ms);
        idle.question = vorn::bench::idle_cpu_percent(game.pid(), 10s);
    }
    {
        Game game(binary, {video, "VORN_WINDOW_SCRIPT=N{Return}|N{Return}|n{Return}"});
        game.wait_for_question();
        std::this_thread::sleep_for(1s);
        idle.key_wait = vorn::bench::idle_cpu_percent(game.pid(), 10s);
    }
    return idle;
}

}  // namespace

int main(int argc, char** argv) {
    const char* binary = argc > 1 ? argv[1] : "build/vorn-window";
    const Xvfb xvfb;
    std::vector<double> starts;
    for (int run = 0; run < 5; ++run)
        starts.push_back(first_frame_ms(binary, xvfb.display()));
    std::sort(starts.begin(), starts.end());
    const Idle x11 = idle_figures(binary, "DISPLAY=" + xvfb.display());
    const Idle offscreen = idle_figures(binary, "SDL_VIDEODRIVER=offscreen");

    std::printf("| figure | value |\n|---|---|\n");
    std::printf(
        "| start to first frame on screen (X11, Xvfb), median of 5 | %.1f ms (%.1f to %.1f) |\n",
        starts[2], starts.front(), starts.back());
    std::printf("| CPU idle at a question, 10 s (X11) | %.3f %% of one core |\n", x11.question);
    std::printf("| CPU idle at the map's key wait, 10 s (X11) | %.3f %% of one core |\n",
                x11.key_wait);
    std::printf("| CPU idle at a question, 10 s (offscreen driver) | %.3f %% of one core |\n",
                offscreen.question);
    std::printf(
        "| CPU idle at the map's key wait, 10 s (offscreen driver) | %.3f %% of one core |\n",
        offscreen.key_wait);
    return 0;
}
