#include "host/terminal/terminal_host.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "console/key_queue.h"
#include "console/text_screen.h"
#include "host/cp437.h"
#include "host/local_time.h"
#include "host/signal_pipe.h"
#include "host/terminal/color_map.h"
#include "host/terminal/graphics_paint.h"
#include "host/terminal/held_stderr.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/signals.h"
#include "host/terminal/terminal_image.h"
#include "host/terminal/terminal_query.h"
#include "pictures/graphics_screen.h"

namespace vorn::host {

namespace {

using Clock = std::chrono::steady_clock;
using console::TextScreen;

constexpr int grid_rows = TextScreen::rows;
constexpr int grid_columns = TextScreen::max_width;
// How long a lone Esc waits for the rest of an escape sequence.
constexpr auto escape_wait = std::chrono::milliseconds(25);

std::string terminfo_string(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

// Checks that a full-screen game can run here, without touching the terminal.
void check_terminal() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0)
        throw StartError("standard input and output must be a terminal");
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') throw StartError("TERM is not set");
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK)
        throw StartError(std::string("unknown terminal type '") + term + "'");
}

}  // namespace

struct TerminalHost::State {
    State();
    ~State();

    void draw(const Display& display);
    void draw_text(const TextScreen& text);
    void draw_graphics(const pictures::Picture& picture);
    void draw_image_cells();
    void take_image_off();
    void settle_answers();
    void send(std::string_view bytes);
    void draw_too_small();
    void park_cursor();
    attr_t cell_attributes(std::uint8_t attribute, short& pair);
    attr_t color_attributes(int foreground, int background, short& pair);
    // Runs the event loop until `done()` holds, or `deadline` passes. While the terminal is too
    // small the game is held: nothing returns and the deadline moves on.
    void wait(const Display& display, console::KeyQueue& keys,
              std::optional<Clock::time_point> deadline, const std::function<bool()>& done);
    void read_input(console::KeyQueue& keys);
    void handle_signal(int signal_number);
    void resize();
    bool fits() const { return LINES >= grid_rows && COLS >= grid_columns; }

    termios shell_modes{};
    SignalPipe signals{SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
    HeldStderr held_stderr;
    std::optional<CrashRestore> crash_restore;
    SCREEN* screen = nullptr;
    int wake_fd = -1;
    bool display_lost = false;
    LocaleGlyphs glyphs;
    CellAbilities abilities;
    // Terminals without a way to hide the cursor get it parked in the grid's last cell.
    bool cursor_hides = true;
    KeyDecoder decoder;
    Clock::time_point last_byte{};
    std::array<TerminalColor, 16> colors{};
    bool use_colors = false;
    std::array<short, 256> pairs{};
    short next_pair = 1;
    std::optional<TerminalImage> image;
    std::vector<console::Key> early_keys;  // typed while the terminal was being asked
    std::uint64_t drawn_revision = ~0ULL;
    bool drawn_fits = false;
    // How the screen was drawn last: the text screen, or the graphics screen as half blocks
    // or as an image.
    enum class Drawn : std::uint8_t { text, blocks, image } drawn_as = Drawn::text;
    std::optional<ImageLayout> drawn_layout;
    int cursor_visibility = -1;
};

TerminalHost::State::State() {
    check_terminal();
    const auto forced = forced_graphics(std::getenv("VORN_GRAPHICS"));
    tcgetattr(STDIN_FILENO, &shell_modes);
    const std::string leave =
        terminfo_string("sgr0") + terminfo_string("cnorm") + terminfo_string("rmcup");
    crash_restore.emplace(shell_modes, leave, held_stderr.original_fd());
    // The check's terminal description is done with; newterm reads its own.
    del_curterm(cur_term);
    wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) throw StartError("cannot start the terminal screen");
    set_term(screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    if (has_colors() && start_color() == OK) {
        use_colors = true;
        colors = terminal_colors(COLORS);
    }
    abilities = terminal_abilities(use_colors, glyphs);
    cursor_hides = curs_set(0) != ERR;
    cursor_visibility = 0;
    erase();
    image.emplace(forced, STDIN_FILENO, STDOUT_FILENO, decoder, early_keys);
    last_byte = Clock::now();
    // A crash during the title must not leave the image behind either.
    const std::string image_leave = image->crash_leave();
    if (!image_leave.empty())
        crash_restore.emplace(shell_modes, image_leave + leave, held_stderr.original_fd());
}

TerminalHost::State::~State() {
    if (screen != nullptr) {
        if (display_lost) {
            // The terminal is gone: put the modes back but write nothing more to it.
            reset_shell_mode();
        } else {
            take_image_off();
            settle_answers();
            endwin();
        }
        delscreen(screen);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
    if (wake_fd >= 0) close(wake_fd);
    crash_restore.reset();
    held_stderr.release();
}

attr_t TerminalHost::State::cell_attributes(std::uint8_t attribute, short& pair) {
    const attr_t attrs = console::blinks(attribute) ? A_BLINK : A_NORMAL;
    return attrs | color_attributes(console::foreground_of(attribute),
                                    console::background_of(attribute), pair);
}

attr_t TerminalHost::State::color_attributes(int foreground, int background, short& pair) {
    pair = 0;
    if (!use_colors) return A_NORMAL;
    const auto key = static_cast<std::size_t>(foreground * 16 + background);
    if (pairs[key] == 0 && next_pair < COLOR_PAIRS) {
        init_extended_pair(next_pair, colors[static_cast<std::size_t>(foreground)].index,
                           colors[static_cast<std::size_t>(background)].index);
        pairs[key] = next_pair++;
    }
    pair = pairs[key];
    return colors[static_cast<std::size_t>(foreground)].bold ? A_BOLD : A_NORMAL;
}

void TerminalHost::State::draw_text(const TextScreen& text) {
    const int top = (LINES - grid_rows) / 2;
    const int left = (COLS - grid_columns) / 2;
    // A 40-column screen is shown at double width so it fills the same area.
    const int step = grid_columns / text.width();
    for (int row = 1; row <= grid_rows; ++row) {
        for (int column = 1; column <= text.width(); ++column) {
            const console::TextCell& cell = text.cell(row, column);
            short pair = 0;
            const attr_t attrs = cell_attributes(cell.attribute, pair);
            std::array<wchar_t, 2> wide = {
                static_cast<wchar_t>(glyphs.shown(cp437_glyph(cell.character))), L'\0'};
            cchar_t shown{};
            setcchar(&shown, wide.data(), attrs, pair, nullptr);
            const int x = left + (column - 1) * step;
            mvwadd_wch(stdscr, top + row - 1, x, &shown);
            if (step == 2) {
                wide[0] = L' ';
                setcchar(&shown, wide.data(), attrs, pair, nullptr);
                mvwadd_wch(stdscr, top + row - 1, x + 1, &shown);
            }
        }
    }
    const int visibility = text.cursor_shown() ? 1 : 0;
    if (visibility != cursor_visibility) {
        curs_set(visibility);
        cursor_visibility = visibility;
    }
    if (visibility == 0 && !cursor_hides) {
        park_cursor();
    } else {
        wmove(stdscr, top + text.cursor_row() - 1, left + (text.cursor_column() - 1) * step);
    }
}

void TerminalHost::State::park_cursor() {
    wmove(stdscr, (LINES - grid_rows) / 2 + grid_rows - 1,
          (COLS - grid_columns) / 2 + grid_columns - 1);
}

void TerminalHost::State::draw_graphics(const pictures::Picture& picture) {
    const GraphicsView view = compose_graphics(picture, LINES, COLS);
    paint_graphics(view, (LINES - view.rows) / 2, (COLS - view.columns) / 2, abilities, glyphs,
                   [this](int foreground, int background, short& pair) {
                       return color_attributes(foreground, background, pair);
                   });
    if (cursor_visibility != 0) {
        curs_set(0);
        cursor_visibility = 0;
    }
    if (!cursor_hides) park_cursor();
}

void TerminalHost::State::draw_image_cells() {
    // Black cells under the image, where its border or the grid's last row may show them.
    const int top = (LINES - grid_rows) / 2;
    const int left = (COLS - grid_columns) / 2;
    short pair = 0;
    const attr_t attrs = color_attributes(0, 0, pair);
    const std::array<wchar_t, 2> blank = {L' ', L'\0'};
    cchar_t shown{};
    setcchar(&shown, blank.data(), attrs, pair, nullptr);
    for (int row = 0; row < grid_rows; ++row)
        for (int column = 0; column < grid_columns; ++column)
            mvwadd_wch(stdscr, top + row, left + column, &shown);
    if (cursor_visibility != 0) {
        curs_set(0);
        cursor_visibility = 0;
    }
    if (!cursor_hides) park_cursor();
}

void TerminalHost::State::take_image_off() {
    if (!image || !image->showing()) return;
    send(image->remove());
    // What curses believes is under the image is not what the terminal now shows.
    clearok(curscr, TRUE);
}

void TerminalHost::State::settle_answers() {
    if (image && decoder.answers().device_attributes < image->answers_due())
        await_answers(STDIN_FILENO, decoder, early_keys, image->answers_due());
}

void TerminalHost::State::send(std::string_view bytes) {
    if (bytes.empty()) return;
    std::fflush(stdout);
    write_all(STDOUT_FILENO, bytes);
}

void TerminalHost::State::draw_too_small() {
    erase();
    const std::string need = "vorn needs a terminal of at least 80 x 25.";
    const std::string have = "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
                             ": please make it larger.";
    const int top = std::max(0, LINES / 2 - 1);
    mvwaddnstr(stdscr, top, std::max(0, (COLS - static_cast<int>(need.size())) / 2), need.c_str(),
               COLS);
    mvwaddnstr(stdscr, top + 1, std::max(0, (COLS - static_cast<int>(have.size())) / 2),
               have.c_str(), COLS);
    if (cursor_visibility != 0) {
        curs_set(0);
        cursor_visibility = 0;
    }
}

void TerminalHost::State::draw(const Display& display) {
    if (display_lost) return;
    std::optional<ImageLayout> layout;
    bool image_due = false;
    if (!fits()) {
        take_image_off();
        draw_too_small();
        drawn_fits = false;
    } else {
        const bool graphics = display.graphics != nullptr;
        if (graphics) layout = image->layout(decoder.answers(), LINES, COLS);
        const Drawn as = !graphics ? Drawn::text : layout ? Drawn::image : Drawn::blocks;
        const std::uint64_t revision =
            graphics ? display.graphics->picture().revision() : display.text.revision();
        // A switch between the screens leaves nothing of the other one behind.
        const bool fresh = !drawn_fits || as != drawn_as || layout != drawn_layout;
        if (fresh) {
            take_image_off();
            erase();
        }
        if (as == Drawn::image) {
            if (fresh) draw_image_cells();
            image_due = fresh || revision != drawn_revision;
        } else if (fresh || revision != drawn_revision) {
            if (graphics) {
                draw_graphics(display.graphics->picture());
            } else {
                draw_text(display.text);
            }
        }
        drawn_fits = true;
        drawn_as = as;
        drawn_layout = layout;
        drawn_revision = revision;
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (image_due) send(image->show(display.graphics->picture(), *layout));
}

void TerminalHost::State::resize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    drawn_fits = false;
    drawn_revision = ~0ULL;
    clearok(curscr, TRUE);
    if (image) image->resized(STDOUT_FILENO);
}

void TerminalHost::State::handle_signal(int signal_number) {
    if (signal_number == SIGTSTP) {
        // Suspending is done here rather than in the handler, where the terminal could not be
        // handed back safely.
        stop_now([this] {
            take_image_off();
            settle_answers();
            endwin();
        });
        resize();
        return;
    }
    if (signal_number == SIGWINCH || signal_number == SIGCONT) {
        // After a stop the shell may have changed the terminal's modes: take them back.
        if (signal_number == SIGCONT) reset_prog_mode();
        resize();
        return;
    }
    display_lost = signal_number == SIGHUP;
    throw Shutdown(128 + signal_number, display_lost);
}

void TerminalHost::State::read_input(console::KeyQueue& keys) {
    std::array<std::uint8_t, 4096> bytes{};
    const ssize_t n = read(STDIN_FILENO, bytes.data(), bytes.size());
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        // The terminal has gone away.
        display_lost = true;
        throw Shutdown(128 + SIGHUP, true);
    }
    if (n < 0) return;
    std::vector<console::Key> decoded;
    for (ssize_t i = 0; i < n; ++i)
        decoder.feed(bytes[static_cast<std::size_t>(i)], decoded);
    for (const console::Key& key : decoded)
        keys.push(key);
    last_byte = Clock::now();
}

void TerminalHost::State::wait(const Display& display, console::KeyQueue& keys,
                               std::optional<Clock::time_point> deadline,
                               const std::function<bool()>& done) {
    for (const console::Key& key : early_keys)
        keys.push(key);
    early_keys.clear();
    for (;;) {
        while (const auto signal_number = signals.take())
            handle_signal(*signal_number);
        draw(display);
        const auto now = Clock::now();
        const bool held = !fits();
        if (!held && done()) return;
        if (!held && deadline && now >= *deadline) return;

        std::optional<Clock::duration> timeout;
        if (deadline && !held) timeout = *deadline - now;
        if (decoder.pending()) {
            const auto escape_left =
                std::max(Clock::duration::zero(), last_byte + escape_wait - now);
            timeout = timeout ? std::min(*timeout, escape_left) : escape_left;
        }
        std::array<pollfd, 3> fds = {
            {{STDIN_FILENO, POLLIN, 0}, {signals.fd(), POLLIN, 0}, {wake_fd, POLLIN, 0}}};
        timespec wait_for{};
        if (timeout) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*timeout).count();
            wait_for.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            wait_for.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        }
        const auto before = Clock::now();
        const int ready = ppoll(fds.data(), fds.size(), timeout ? &wait_for : nullptr, nullptr);
        if (held && deadline) *deadline += Clock::now() - before;
        if (ready < 0) {
            // A stop and continue (Ctrl-Z) can change the size without a resize signal.
            if (errno == EINTR) resize();
            continue;
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_input(keys);
        if ((fds[2].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t r = read(wake_fd, &count, sizeof count);
        }
        if (decoder.pending() && Clock::now() >= last_byte + escape_wait) {
            std::vector<console::Key> decoded;
            decoder.timeout(decoded);
            for (const console::Key& key : decoded)
                keys.push(key);
        }
    }
}

TerminalHost::TerminalHost() : state_(std::make_unique<State>()) {}

TerminalHost::~TerminalHost() = default;

void TerminalHost::present(const Display& display) {
    state_->draw(display);
}

void TerminalHost::wait_for_key(const Display& display, console::KeyQueue& keys) {
    state_->wait(display, keys, std::nullopt, [&keys] { return !keys.empty(); });
}

void TerminalHost::sleep(const Display& display, std::chrono::microseconds duration,
                         console::KeyQueue& keys) {
    state_->wait(display, keys, Clock::now() + duration, [] { return false; });
}

void TerminalHost::wait_for_sound(const Display& display, console::KeyQueue& keys,
                                  const std::function<bool()>& ready) {
    state_->wait(display, keys, std::nullopt, ready);
}

void TerminalHost::wake() noexcept {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(state_->wake_fd, &one, sizeof one);
}

double TerminalHost::seconds_since_midnight() {
    return local_seconds_since_midnight();
}

}  // namespace vorn::host
