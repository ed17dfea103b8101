// vorn-window on an X server of its own: the size it opens at, the least size it tells the
// window manager, and the size it comes back at.
#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/temp_dir.h"
#include "tests/text_file.h"
#include "xvfb.h"

namespace vorn::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << size.width << "x" << size.height;
}

// The program on `xvfb`, with the state folder under `home`.
class WindowOnX {
  public:
    WindowOnX(const Xvfb& xvfb, const fs::path& home) {
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            setenv("DISPLAY", xvfb.display().c_str(), 1);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("SDL_VIDEODRIVER");
            execl(VORN_WINDOW_BINARY, VORN_WINDOW_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        // SDL makes its window afresh for the renderer: a window seen a moment ago may be gone.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display_ = XOpenDisplay(xvfb.display().c_str());
    }
    ~WindowOnX() {
        if (display_ != nullptr) XCloseDisplay(display_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    WindowOnX(const WindowOnX&) = delete;
    WindowOnX& operator=(const WindowOnX&) = delete;

    // The game's window once it shows and stays; 0 when it never does.
    Window window() {
        const auto end = Clock::now() + 30s;
        Window seen = 0;
        while (display_ != nullptr && Clock::now() < end) {
            const Window found = shown_window();
            if (found != 0 && found == seen) return found;
            seen = found;
            std::this_thread::sleep_for(200ms);
        }
        return 0;
    }
    Size size(Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        return {attributes.width, attributes.height};
    }
    // The least size the window tells the window manager, once it has told it; none when it
    // never does.
    std::optional<Size> minimum_size(Window window) {
        for (const auto end = Clock::now() + 10s; Clock::now() < end;
             std::this_thread::sleep_for(20ms)) {
            if (const auto told = told_minimum_size(window)) return told;
        }
        return std::nullopt;
    }
    std::optional<Size> told_minimum_size(Window window) {
        XSizeHints hints{};
        long supplied = 0;
        if (XGetWMNormalHints(display_, window, &hints, &supplied) == 0 ||
            (hints.flags & PMinSize) == 0)
            return std::nullopt;
        return Size{hints.min_width, hints.min_height};
    }
    // Resizes the window as a window manager would, and waits until the server has done it.
    void resize(Window window, Size size) {
        XResizeWindow(display_, window, static_cast<unsigned>(size.width),
                      static_cast<unsigned>(size.height));
        XSync(display_, False);
    }
    // Resizes the game's window to `size` until the game has drawn it out to its far corner,
    // which it can only once it has read that size; false when it has not within 20 s. The
    // window is looked for afresh each time, since SDL may make it again after it first shows.
    // During the title that corner is never black: its pictures are drawn on blue, and the
    // server's black root shows where a window it enlarged is not drawn yet.
    bool resize_until_drawn(Size size) {
        for (const auto end = Clock::now() + 20s; Clock::now() < end;
             std::this_thread::sleep_for(20ms)) {
            const Window window = shown_window();
            if (window == 0) continue;
            if (this->size(window) != size) resize(window, size);
            XImage* image = XGetImage(display_, window, size.width - 1, size.height - 1, 1, 1,
                                      AllPlanes, ZPixmap);
            if (image == nullptr) continue;
            const unsigned long pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            if (pixel != 0) return true;
        }
        return false;
    }
    // Ends the program as a desktop's log-out does; returns its exit status.
    int terminate() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

  private:
    Window shown_window() {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) ==
            0)
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes{};
            char* name = nullptr;
            if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable &&
                XFetchName(display_, children[i], &name) != 0) {
                if (std::string(name) == "Vorn") found = children[i];
                XFree(name);
            }
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    pid_t pid_ = -1;
    Display* display_ = nullptr;
};

class WindowOnX11 : public testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "no Xvfb";
    }

    const testing_support::TempDir home_{"vorn-window-x11"};
};

TEST_F(WindowOnX11, OpensAtTheLargestWholeUnitWithinThreeQuartersOfTheScreen) {
    for (const auto& [screen, expected] :
         {std::pair{"3840x2160", Size{1920, 1440}}, std::pair{"1366x768", Size{640, 480}}}) {
        SCOPED_TRACE(screen);
        fs::remove_all(home_ / "state");
        const Xvfb xvfb(screen);
        WindowOnX game(xvfb, home_.path());
        const Window window = game.window();
        ASSERT_NE(window, 0U);
        EXPECT_EQ(game.size(window), expected);
        EXPECT_EQ(game.minimum_size(window), (Size{320, 240}));
    }
}

TEST_F(WindowOnX11, ASecondStartReopensAtTheSizeTheFirstWasLeftAt) {
    const Xvfb xvfb("1920x1080");
    {
        WindowOnX game(xvfb, home_.path());
        const Window window = game.window();
        ASSERT_NE(window, 0U);
        EXPECT_EQ(game.size(window), (Size{960, 720}));
        ASSERT_TRUE(game.resize_until_drawn({1000, 750})) << "never drawn at the new size";
        EXPECT_EQ(game.terminate(), 128 + SIGTERM);
    }
    EXPECT_EQ(testing_support::read_text(home_ / "state" / "vorn" / "window"),
              "size 1000x750\nfullscreen no\nmute no\n");
    EXPECT_EQ(fs::status(home_ / "state" / "vorn").permissions() & fs::perms::all,
              fs::perms::owner_all);

    WindowOnX again(xvfb, home_.path());
    const Window window = again.window();
    ASSERT_NE(window, 0U);
    EXPECT_EQ(again.size(window), (Size{1000, 750}));
}

}  // namespace
}  // namespace vorn::e2e
