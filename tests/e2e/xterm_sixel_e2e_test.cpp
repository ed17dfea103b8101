// The title's first picture in xterm as a VT340 under Xvfb: sixel, read back from its window.
#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/common/pc_palette.h"
#include "pictures/picture.h"
#include "tests/temp_dir.h"
#include "tests/title_pictures.h"
#include "tmux_session.h"
#include "xvfb.h"

namespace vorn::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using host::pc_palette;
using host::Rgb;
using pictures::Picture;
using pictures::testing::title_pictures;
namespace fs = std::filesystem;

bool have(const std::string& program) {
    return !shell("command -v " + program).empty();
}

// The PC colour that `rgb` is, give or take the rounding of sixel colours; -1 for none.
int pc_color(Rgb rgb) {
    for (int i = 0; i < 16; ++i) {
        const Rgb& pc = pc_palette[static_cast<std::size_t>(i)];
        if (std::abs(pc.r - rgb.r) <= 2 && std::abs(pc.g - rgb.g) <= 2 &&
            std::abs(pc.b - rgb.b) <= 2)
            return i;
    }
    return -1;
}

// xterm as a VT340 on an Xvfb, running the game, with the font `font` (its built-in 6 x 13
// "fixed", or "8x16" of xfonts-base); its window's pixels can be read.
class Xterm {
  public:
    Xterm(const Xvfb& xvfb, int rows, int columns, const char* font = "fixed") {
        const std::string geometry = std::to_string(columns) + "x" + std::to_string(rows) + "+0+0";
        const std::string script = "echo $WINDOWID > " + (dir_ / "window").string() +
                                   "; exec env LANG=C.UTF-8 SDL_AUDIODRIVER=dummy " VORN_BINARY;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // No border inside the window: the cells start at its top-left pixel.
            execlp("xterm", "xterm", "-display", xvfb.display().c_str(), "-ti", "vt340",
                   "-geometry", geometry.c_str(), "-b", "0", "-bw", "0", "-fn", font, "-e",
                   "/bin/sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Until xterm has mapped its window at its size, reading it fails; that is a reason to
        // read again, not to end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display_ = XOpenDisplay(xvfb.display().c_str());
        const auto end = Clock::now() + 20s;
        while (window_ == 0 && Clock::now() < end) {
            std::ifstream in(dir_ / "window");
            unsigned long id = 0;
            if (in >> id) window_ = id;
            std::this_thread::sleep_for(10ms);
        }
    }
    ~Xterm() {
        if (display_ != nullptr) XCloseDisplay(display_);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Xterm(const Xterm&) = delete;
    Xterm& operator=(const Xterm&) = delete;

    bool ready() const { return display_ != nullptr && window_ != 0; }

    // The window's pixels in the rectangle of `width` x `height` at its top left.
    std::vector<Rgb> capture(int width, int height) const {
        XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr) return {};
        std::vector<Rgb> pixels;
        pixels.reserve(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                pixels.push_back({static_cast<std::uint8_t>((pixel & image->red_mask) >> 16),
                                  static_cast<std::uint8_t>((pixel & image->green_mask) >> 8),
                                  static_cast<std::uint8_t>(pixel & image->blue_mask)});
            }
        }
        XDestroyImage(image);
        return pixels;
    }

  private:
    pid_t pid_ = -1;
    testing_support::TempDir dir_{"vorn-xterm"};
    Display* display_ = nullptr;
    Window window_ = 0;
};

struct XtermCase {
    const char* name;
    int rows;
    const char* font;
    int cell_width, cell_height;
};

class XtermSixel : public testing::TestWithParam<XtermCase> {};

// The title's first picture in xterm's window: every pixel of the grid's 80 x 25 cells shows the
// model's picture over them, at 6 x 13 cells stretched (each picture pixel one or two device
// pixels wide and one or two high), at 8 x 16 twice its size. A terminal of exactly 25 rows has
// the picture on all of them, its last row included, and nothing scrolls: a scroll would move
// the picture up. After the title nothing of it is left.
TEST_P(XtermSixel, TheTitleShowsTheModelsPixelsThenLeavesNothing) {
    const XtermCase& c = GetParam();
    if (!have("xterm") || !have("Xvfb")) GTEST_SKIP() << "xterm or Xvfb is not installed";
    const Xvfb xvfb("800x600");
    const Xterm xterm(xvfb, c.rows, 80, c.font);
    ASSERT_TRUE(xterm.ready()) << "xterm did not start";
    const int width = 80 * c.cell_width, height = 25 * c.cell_height;
    const Picture& first = title_pictures().front();
    std::vector<int> want;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            want.push_back(first.shown_color(
                first.pixel(x * Picture::width / width, y * Picture::height / height)));

    std::size_t wrong = want.size();
    for (const auto end = Clock::now() + 20s; wrong > 0 && Clock::now() < end;) {
        const std::vector<Rgb> seen = xterm.capture(width, height);
        if (seen.size() != want.size()) {
            std::this_thread::sleep_for(20ms);
            continue;
        }
        wrong = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            wrong += pc_color(seen[i]) != want[i];
    }
    EXPECT_EQ(wrong, 0U) << "pixels unlike the model's first picture";

    // Then the colour question on the text screen, in xterm's own colours: letters on black,
    // and no pixel left in a colour of the picture.
    bool question = false;
    std::size_t left = 0;
    for (const auto end = Clock::now() + 20s; !question && Clock::now() < end;) {
        const std::vector<Rgb> seen = xterm.capture(width, c.rows * c.cell_height);
        std::size_t letters = 0;
        left = 0;
        for (const Rgb& rgb : seen) {
            const int color = pc_color(rgb);
            left += color == 1 || color == 2 || color == 4 || color == 6;
            letters += color != 0;
        }
        question = letters > 100 && left == 0;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(question) << left << " pixels of the picture are left after the title";
}

INSTANTIATE_TEST_SUITE_P(
    Xterm, XtermSixel,
    testing::Values(
        // A row more than the grid: the image covers the grid and stays off the last row.
        XtermCase{"font_6x13_on_26_rows", 26, "fixed", 6, 13},
        XtermCase{"font_8x16_on_25_rows", 25, "8x16", 8, 16}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::e2e
