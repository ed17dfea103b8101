// The time from starting `vorn` on a pseudo-terminal to the first frame of the title: without
// asking the terminal (VORN_GRAPHICS=blocks), asking one that never answers, and asking one
// that answers at once as a kitty terminal and as xterm in VT340 mode; and at exactly 80 x 25,
// as xterm in VT340 mode that answers whether it knows the mode that leaves the cursor beside a
// sixel image, and one that does not answer that. Median of 15 runs each.
//
//   build/terminal_start_figures [path/to/vorn]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/private_home.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Terminal {
    const char* name;
    int rows;
    const char* graphics;  // VORN_GRAPHICS
    const char* answer;    // sent once the queries have come; nullptr for none
    const char* frame;     // what begins the first frame
};

double start_to_frame_ms(const char* binary, const Terminal& terminal) {
    std::vector<std::string> settings = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                         "SDL_AUDIODRIVER=dummy"};
    if (terminal.graphics != nullptr)
        settings.push_back(std::string("VORN_GRAPHICS=") + terminal.graphics);
    vorn::e2e::PtyProcess game({binary}, settings, terminal.rows, 80);
    if (terminal.answer != nullptr) {
        if (!game.wait_for("\x1b[c", 10s)) return -1;
        game.write(terminal.answer);
    }
    if (!game.wait_for(terminal.frame, 10s)) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - game.started()).count();
}

}  // namespace

int main(int argc, char** argv) {
    // The games measured keep nothing where a player's games are kept.
    const vorn::e2e::PrivateHome private_home;
    const char* binary = argc > 1 ? argv[1] : "build/vorn";
    const Terminal terminals[] = {
        {"not asked (VORN_GRAPHICS=blocks), half blocks", 26, "blocks", nullptr, "\u2580"},
        {"asked, never answers, half blocks", 26, nullptr, nullptr, "\u2580"},
        {"asked, answers as kitty, kitty image", 26, nullptr,
         "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;22c", "\x1b_Ga=T"},
        {"asked, answers as xterm -ti vt340, sixel image", 26, nullptr,
         "\x1b[6;16;8t\x1b[?2;0;640;416S\x1b[?63;1;2;4;6;9;15;16;22;28c", "\x1bP0;1;0q"},
        {"80 x 25, answers as xterm -ti vt340 with the cursor mode, sixel image on 25 rows", 25,
         nullptr, "\x1b[?8452;2$y\x1b[6;16;8t\x1b[?2;0;640;400S\x1b[?63;1;2;4;6;9;15;16;22;28c",
         "\x1bP0;1;0q"},
        {"80 x 25, answers as xterm -ti vt340 without the cursor mode, sixel image on 24 rows", 25,
         nullptr, "\x1b[6;16;8t\x1b[?2;0;640;400S\x1b[?63;1;2;4;6;9;15;16;22;28c", "\x1bP0;1;0q"},
    };
    std::printf("| terminal | start to first frame, median of 15 (min to max) |\n|---|---|\n");
    for (const Terminal& terminal : terminals) {
        std::vector<double> times;
        for (int run = 0; run < 15; ++run)
            times.push_back(start_to_frame_ms(binary, terminal));
        std::sort(times.begin(), times.end());
        std::printf("| %s | %.1f ms (%.1f to %.1f) |\n", terminal.name, times[times.size() / 2],
                    times.front(), times.back());
    }
    return 0;
}
