// Composing and presenting one frame of the title in a terminal: the time it takes and the
// bytes it sends. Half blocks go through ncurses as xterm-256color, writing into a file in
// memory; sixel and kitty images are what the pixel presenter sends after the cells.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "game/game.h"
#include "game/scenes/scenes.h"
#include "host/headless/headless_host.h"
#include "host/terminal/graphics_paint.h"
#include "host/terminal_cells/color_map.h"
#include "host/terminal_cells/graphics_view.h"
#include "host/terminal_pixels/pixel_presenter.h"

namespace {

using vorn::pictures::Picture;

// The seventeen frames of the title as the player sees them.
const std::vector<Picture>& title_frames() {
    static const std::vector<Picture> frames = [] {
        vorn::host::HeadlessHost host;
        vorn::game::Game game(host);
        vorn::game::scenes::TitleSequence(game);
        std::vector<Picture> pictures;
        const auto& snapshots = host.snapshots();
        for (std::size_t i = 1; i + 1 < snapshots.size(); ++i)
            pictures.push_back(*snapshots[i].graphics);
        return pictures;
    }();
    return frames;
}

// An ncurses screen of `rows` by `columns` whose output goes to a file in memory.
class MemoryTerminal {
  public:
    MemoryTerminal(int rows, int columns) {
        // A UTF-8 terminal, as players have.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        glyphs_ = vorn::host::LocaleGlyphs();
        const int fd = memfd_create("vorn-bench-terminal", 0);
        out_ = fd < 0 ? nullptr : fdopen(fd, "w");
        in_ = std::fopen("/dev/null", "r");
        if (out_ == nullptr || in_ == nullptr) throw std::runtime_error("cannot open streams");
        screen_ = newterm("xterm-256color", out_, in_);
        if (screen_ == nullptr) throw std::runtime_error("no xterm-256color terminfo");
        set_term(screen_);
        resize_term(rows, columns);
        start_color();
        colors_ = vorn::host::terminal_colors(COLORS);
        abilities_ = vorn::host::terminal_abilities(true, glyphs_);
    }
    ~MemoryTerminal() {
        endwin();
        delscreen(screen_);
        std::fclose(out_);
        std::fclose(in_);
    }
    MemoryTerminal(const MemoryTerminal&) = delete;
    MemoryTerminal& operator=(const MemoryTerminal&) = delete;

    // Composes and draws `picture`, then sends the changes, as the terminal host does at a wait.
    void present(const Picture& picture) {
        const vorn::host::GraphicsView view = vorn::host::compose_graphics(picture, LINES, COLS);
        vorn::host::paint_graphics(
            view, (LINES - view.rows) / 2, (COLS - view.columns) / 2, abilities_, glyphs_,
            [this](int fg, int bg, short& pair) { return attributes(fg, bg, pair); });
        wnoutrefresh(stdscr);
        doupdate();
    }

    // All bytes sent so far.
    std::size_t bytes() const {
        std::fflush(out_);
        return static_cast<std::size_t>(lseek(fileno(out_), 0, SEEK_END));
    }

  private:
    attr_t attributes(int fg, int bg, short& pair) {
        const auto key = static_cast<std::size_t>(fg * 16 + bg);
        if (pairs_[key] == 0) {
            init_extended_pair(next_pair_, colors_[static_cast<std::size_t>(fg)].index,
                               colors_[static_cast<std::size_t>(bg)].index);
            pairs_[key] = next_pair_++;
        }
        pair = pairs_[key];
        return A_NORMAL;
    }

    FILE* out_ = nullptr;
    FILE* in_ = nullptr;
    SCREEN* screen_ = nullptr;
    std::array<vorn::host::TerminalColor, 16> colors_{};
    vorn::host::LocaleGlyphs glyphs_;
    vorn::host::CellAbilities abilities_;
    std::array<short, 256> pairs_{};
    short next_pair_ = 1;
};

void compose_title_frame(benchmark::State& state) {
    const auto& frames = title_frames();
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto view = vorn::host::compose_graphics(frames[i++ % frames.size()], rows, columns);
        benchmark::DoNotOptimize(view.cells.data());
    }
}
BENCHMARK(compose_title_frame)->Args({24, 80})->Args({25, 80})->Args({50, 160})->Args({100, 320});

// Each iteration presents the frame after the one before, as during the title.
void present_title_frame(benchmark::State& state) {
    const auto& frames = title_frames();
    MemoryTerminal terminal(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    terminal.present(frames.back());
    const std::size_t before = terminal.bytes();
    std::size_t i = 0;
    for (auto _ : state) {
        terminal.present(frames[i++ % frames.size()]);
    }
    state.counters["bytes_per_frame"] = benchmark::Counter(
        static_cast<double>(terminal.bytes() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(present_title_frame)->Args({24, 80})->Args({25, 80})->Args({50, 160})->Args({100, 320});

// Each iteration sends the frame after the one before as an image, only what changed where the
// protocol allows; the arguments are the protocol, the cell's width and height in pixels, the
// terminal's rows, of 80 columns, and 1 where a sixel image's last row may be the terminal's
// (drawn from above). A sixel image covers all 25 rows of the grid where the terminal has a row
// more, or where its last row is drawn from above. Besides the bytes of a frame, those of the
// title's first picture sent whole.
void present_title_image(benchmark::State& state) {
    using vorn::host::GraphicsProtocol;
    const auto& frames = title_frames();
    const auto protocol = static_cast<GraphicsProtocol>(state.range(0));
    const vorn::host::PixelSize cell{static_cast<int>(state.range(1)),
                                     static_cast<int>(state.range(2))};
    const auto layout = vorn::host::layout_image(protocol, cell, static_cast<int>(state.range(3)),
                                                 80, std::nullopt, state.range(4) != 0);
    if (!layout) throw std::runtime_error("no layout");
    state.counters["first_picture_bytes"] = static_cast<double>(
        vorn::host::PixelPresenter(protocol).show(frames.front(), *layout).size());
    vorn::host::PixelPresenter presenter(protocol);
    presenter.show(frames.back(), *layout);
    std::size_t bytes = 0;
    std::size_t i = 0;
    for (auto _ : state)
        bytes += presenter.show(frames[i++ % frames.size()], *layout).size();
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.SetLabel(protocol == GraphicsProtocol::sixel ? "sixel" : "kitty");
}
BENCHMARK(present_title_image)
    ->Args({static_cast<int>(vorn::host::GraphicsProtocol::sixel), 6, 13, 26, 0})
    ->Args({static_cast<int>(vorn::host::GraphicsProtocol::sixel), 8, 16, 26, 0})
    ->Args({static_cast<int>(vorn::host::GraphicsProtocol::sixel), 12, 24, 26, 0})
    ->Args({static_cast<int>(vorn::host::GraphicsProtocol::sixel), 8, 16, 25, 0})
    ->Args({static_cast<int>(vorn::host::GraphicsProtocol::sixel), 8, 16, 25, 1})
    ->Args({static_cast<int>(vorn::host::GraphicsProtocol::kitty), 6, 13, 26, 0})
    ->Args({static_cast<int>(vorn::host::GraphicsProtocol::kitty), 8, 16, 26, 0})
    ->Args({static_cast<int>(vorn::host::GraphicsProtocol::kitty), 12, 24, 26, 0});

}  // namespace

BENCHMARK_MAIN();
