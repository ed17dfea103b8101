#include "host/terminal/terminal_host.h"

// Before curses: its terminal description defines macros named like keys ("tab").
#include "host/common/key_press.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include "console/key_queue.h"
#include "console/text_screen.h"
#include "host/common/cp437.h"
#include "host/common/descriptor.h"
#include "host/common/ending_signals.h"
#include "host/common/local_time.h"
#include "host/common/signal_pipe.h"
#include "host/terminal/final_screen.h"
#include "host/terminal/graphics_paint.h"
#include "host/terminal/held_stderr.h"
#include "host/terminal/signals.h"
#include "host/terminal/terminal_image.h"
#include "host/terminal/terminal_output.h"
#include "host/terminal/terminal_query.h"
#include "host/terminal/terminal_type.h"
#include "host/terminal/too_small.h"
#include "host/terminal_cells/color_map.h"
#include "host/terminal_cells/locale_glyphs.h"
#include "host/terminal_cells/row_window.h"
#include "host/terminal_input/key_decoder.h"
#include "pictures/graphics_screen.h"

namespace vorn::host {

namespace {

using Clock = std::chrono::steady_clock;
using console::TextScreen;

constexpr int grid_rows = TextScreen::rows;
constexpr int grid_columns = TextScreen::max_width;
// How long handing the terminal back waits for a terminal that takes no output.
constexpr auto hand_back_wait = std::chrono::milliseconds(2000);

std::string terminfo_string(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

// The terminal's modes while the game runs: keys come one by one as typed and are not echoed,
// Ctrl-S and Ctrl-Q are keys like the others (no flow control), Ctrl-C and Ctrl-Z stay signals
// but do not make the kernel throw away output on its way (a frame or an image cut short would
// leave the terminal inside a sequence, swallowing what takes the image off), and output goes
// out untranslated, since curses places the cursor itself.
termios game_modes_of(termios modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modes.c_lflag |= NOFLSH;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// The signals the host takes: every one that ends the run, and those of its own loop.
std::vector<int> handled_signals() {
    std::vector<int> signals = ending_signals();
    signals.insert(signals.end(), {SIGWINCH, SIGTSTP, SIGCONT});
    return signals;
}

struct ScreenDeleter {
    void operator()(SCREEN* screen) const { delscreen(screen); }
};

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Curses cannot tell a terminal description it could not find from one it had no descriptor
// left to read; where none is left, that is the reason to give.
void refuse_without_descriptors() {
    const int spare = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (spare < 0) throw StartError::from_errno("cannot read the terminal's description");
    close(spare);
}

// Checks that a full-screen game can run here, without touching the terminal, and returns the
// terminfo entry to play with: TERM's own, or the nearest that this machine has.
std::string check_terminal() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0)
        throw StartError("standard input and output must be a terminal");
    const TerminalNames names{environment("TERM"), environment("TERM_PROGRAM"),
                              environment("COLORTERM")};
    if (names.term.empty()) throw StartError("TERM is not set");
    const auto chosen = choose_terminal_type(names, [](const std::string& name) {
        int error = 0;
        return setupterm(name.c_str(), STDOUT_FILENO, &error) == OK;
    });
    if (!chosen) {
        refuse_without_descriptors();
        throw StartError(no_entry_refusal(names.term));
    }
    return *chosen;
}

}  // namespace

struct TerminalHost::State {
    explicit State(Mute& mute);
    ~State();

    // Brings the terminal up to date with `display`, sending one frame when anything changed.
    void draw(const Display& display);
    void draw_text(const TextScreen& text);
    void draw_graphics(const pictures::Picture& picture);
    void draw_image_cells();
    // Queues what takes the image off the terminal, where one shows.
    void take_image_off();
    // Reads the answers the terminal still owes, so that none is left for the shell.
    void settle_answers();
    void draw_too_small();
    void hide_cursor();
    void park_cursor();
    attr_t cell_attributes(std::uint8_t attribute, short& pair);
    attr_t color_attributes(int foreground, int background, short& pair);
    // The sequence that shows `attribute` on the normal screen, after the game.
    std::string plain_color(console::Attribute attribute) const;
    // Runs the event loop until `done()` holds, or `deadline` passes. While the terminal is too
    // small the game is held: nothing returns, the deadline moves on and keys typed are dropped.
    void wait(const Display& display, console::KeyQueue& keys,
              std::optional<Clock::time_point> deadline, const std::function<bool()>& done);
    void read_input(console::KeyQueue& keys, bool held);
    // Gives the game the keys it can see. What is typed while the game is held is not seen, so
    // it does not act; the mute key is the host's own and acts even then, since the sound goes
    // on being heard.
    void hand_over(const std::vector<console::Key>& decoded, console::KeyQueue& keys, bool held);
    void handle_signal(int signal_number);
    // Leaves the full screen and gives the terminal its modes back, for a stop.
    void hand_back();
    void resize();
    [[noreturn]] void lose_terminal(int signal_number);
    bool fits() const { return LINES >= least_rows && COLS >= grid_columns; }
    // How many of the grid's rows the terminal shows, and the terminal row of the first.
    int shown_rows() const { return std::min(LINES, grid_rows); }
    int grid_top() const { return (LINES - shown_rows()) / 2; }

    Mute& mute;
    SignalPipe signals{handled_signals()};
    HeldStderr held_stderr;
    TerminalOutput output{STDOUT_FILENO};
    termios shell_modes{};
    termios game_modes{};
    std::optional<CrashRestore> crash_restore;
    std::optional<Descriptor> wake;
    std::unique_ptr<SCREEN, ScreenDeleter> screen;
    bool display_lost = false;
    LocaleGlyphs glyphs;
    CellAbilities abilities;
    // Terminals without a way to hide the cursor get it parked in the grid's last cell.
    bool cursor_hides = true;
    // What stays on the normal screen after a normal end.
    std::string final_screen;
    // Said once the terminal is handed back, where TERM had no entry of its own.
    std::string played_as;
    KeyDecoder decoder;
    Clock::time_point last_byte{};
    std::array<TerminalColor, 16> colors{};
    bool use_colors = false;
    std::array<short, 256> pairs{};
    short next_pair = 1;
    std::optional<TerminalImage> image;
    // Typed while the terminal was being asked; handed to the game at its next wait.
    std::vector<console::Key> early_keys;
    // What the terminal shows now; `stale` after a resize or a stop, when all of it is drawn again.
    bool stale = true;
    std::uint64_t drawn_revision = ~0ULL;
    bool drawn_fits = false;
    // How the screen was drawn last: the text screen, or the graphics screen as half blocks
    // or as an image.
    enum class Drawn : std::uint8_t { text, blocks, image } drawn_as = Drawn::text;
    std::optional<ImageLayout> drawn_layout;
    int cursor_visibility = -1;
};

TerminalHost::State::State(Mute& mute_switch) : mute(mute_switch) {
    const std::string type = check_terminal();
    if (type != environment("TERM")) played_as = played_as_note(environment("TERM"), type);
    const auto forced = forced_graphics(std::getenv("VORN_GRAPHICS"));
    if (tcgetattr(STDIN_FILENO, &shell_modes) != 0)
        throw StartError::from_errno("cannot read the terminal's modes");
    game_modes = game_modes_of(shell_modes);
    const std::string leave =
        terminfo_string("sgr0") + terminfo_string("cnorm") + terminfo_string("rmcup");
    crash_restore.emplace(shell_modes, leave, output.terminal_fd(), held_stderr.original_fd());
    // The check's terminal description is done with; newterm reads its own.
    del_curterm(cur_term);
    wake.emplace(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (wake->get() < 0) throw StartError::from_errno("cannot make the wake-up descriptor");

    // Curses writes into the frame buffer and never touches the terminal's modes: those are
    // ours, set below and given back at the end.
    screen.reset(newterm(type.c_str(), output.stream(), stdin));
    if (!screen) {
        refuse_without_descriptors();
        throw StartError("cannot start the terminal screen");
    }
    set_term(screen.get());
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // A frame is never cut short by keys that wait to be read.
    typeahead(-1);
    if (has_colors() && start_color() == OK) {
        use_colors = true;
        colors = terminal_colors(COLORS);
    }
    abilities = terminal_abilities(use_colors, glyphs);
    cursor_hides = !terminfo_string("civis").empty();
    resize();
    // Curses set itself up for the size in the terminal's description, since it cannot ask the
    // frame buffer for one; leaving and entering again sets it up afresh (scroll region
    // included) for the size the terminal has. What it wrote meanwhile never leaves.
    endwin();
    output.drop();
    erase();
    if (tcsetattr(STDIN_FILENO, TCSANOW, &game_modes) != 0)
        throw StartError::from_errno("cannot set the terminal's modes");
    // Asked in the game's modes, so that the answers are neither echoed nor held for a line.
    image.emplace(
        forced, STDIN_FILENO, STDOUT_FILENO,
        [this](std::string_view bytes) {
            output.add(bytes);
            return output.send(signals.fd());
        },
        decoder, early_keys);
    last_byte = Clock::now();
    // A crash during the title must not leave the image behind either.
    const std::string image_leave = image->crash_leave();
    if (!image_leave.empty()) {
        crash_restore.emplace(shell_modes, image_leave + leave, output.terminal_fd(),
                              held_stderr.original_fd());
    }
}

TerminalHost::State::~State() {
    if (display_lost) {
        output.drop();
    } else {
        // The final screen goes onto the normal screen once the image is off the full one.
        take_image_off();
        endwin();
        output.add(final_screen);
        output.send_within(hand_back_wait);
        settle_answers();
    }
    screen.reset();
    output.drop();
    tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
    crash_restore.reset();
    held_stderr.release(display_lost);
    if (!played_as.empty() && !display_lost)
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, played_as.c_str());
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

std::string TerminalHost::State::plain_color(console::Attribute attribute) const {
    if (!use_colors) return {};
    const TerminalColor& foreground =
        colors[static_cast<std::size_t>(console::foreground_of(attribute))];
    const TerminalColor& background =
        colors[static_cast<std::size_t>(console::background_of(attribute))];
    std::string sequence = terminfo_string("sgr0");
    if (foreground.bold) sequence += terminfo_string("bold");
    if (console::blinks(attribute)) sequence += terminfo_string("blink");
    for (const auto& [name, color] :
         {std::pair{"setaf", foreground}, std::pair{"setab", background}}) {
        const std::string capability = terminfo_string(name);
        if (!capability.empty())
            sequence += tiparm(capability.c_str(), static_cast<int>(color.index));
    }
    return sequence;
}

void TerminalHost::State::draw_text(const TextScreen& text) {
    const int first = shown_rows() < grid_rows ? first_shown_row(text) : 1;
    const int top = grid_top() - (first - 1);
    const int left = (COLS - grid_columns) / 2;
    // A 40-column screen is shown at double width so it fills the same area.
    const int step = grid_columns / text.width();
    for (int row = first; row < first + shown_rows(); ++row) {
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

void TerminalHost::State::hide_cursor() {
    if (cursor_visibility != 0) {
        curs_set(0);
        cursor_visibility = 0;
    }
    if (!cursor_hides) park_cursor();
}

void TerminalHost::State::park_cursor() {
    wmove(stdscr, grid_top() + shown_rows() - 1, (COLS - grid_columns) / 2 + grid_columns - 1);
}

void TerminalHost::State::draw_graphics(const pictures::Picture& picture) {
    const GraphicsView view = compose_graphics(picture, LINES, COLS);
    paint_graphics(view, (LINES - view.rows) / 2, (COLS - view.columns) / 2, abilities, glyphs,
                   [this](int foreground, int background, short& pair) {
                       return color_attributes(foreground, background, pair);
                   });
    hide_cursor();
}

void TerminalHost::State::draw_image_cells() {
    // Black cells under the image, where its border or the grid's last row may show them.
    const int top = grid_top();
    const int left = (COLS - grid_columns) / 2;
    short pair = 0;
    const attr_t attrs = color_attributes(0, 0, pair);
    const std::array<wchar_t, 2> blank = {L' ', L'\0'};
    cchar_t shown{};
    setcchar(&shown, blank.data(), attrs, pair, nullptr);
    for (int row = 0; row < shown_rows(); ++row)
        for (int column = 0; column < grid_columns; ++column)
            mvwadd_wch(stdscr, top + row, left + column, &shown);
    hide_cursor();
}

void TerminalHost::State::take_image_off() {
    if (!image || !image->showing()) return;
    output.add(image->remove());
    // What curses believes is under the image is not what the terminal now shows.
    clearok(curscr, TRUE);
}

void TerminalHost::State::settle_answers() {
    if (image && decoder.answers().device_attributes < image->answers_due())
        await_answers(STDIN_FILENO, decoder, early_keys, image->answers_due());
}

void TerminalHost::State::draw_too_small() {
    erase();
    const std::vector<std::string> request = too_small_request(COLS, LINES);
    const int top = std::max(0, (LINES - static_cast<int>(request.size())) / 2);
    for (std::size_t i = 0; i < request.size(); ++i) {
        const std::string& line = request[i];
        mvwaddnstr(stdscr, top + static_cast<int>(i),
                   std::max(0, (COLS - static_cast<int>(line.size())) / 2), line.c_str(), COLS);
    }
    if (cursor_visibility != 0) {
        curs_set(0);
        cursor_visibility = 0;
    }
}

void TerminalHost::State::draw(const Display& display) {
    if (display_lost) return;
    const bool fit = fits();
    const bool graphics = display.graphics != nullptr;
    const std::optional<ImageLayout> layout =
        fit && graphics ? image->layout(decoder.answers(), LINES, COLS) : std::nullopt;
    const Drawn as = !graphics ? Drawn::text : layout ? Drawn::image : Drawn::blocks;
    const std::uint64_t revision =
        graphics ? display.graphics->picture().revision() : display.text.revision();
    // Late answers can move the image, so its layout counts as part of what is drawn.
    const bool fresh = stale || !drawn_fits || as != drawn_as || layout != drawn_layout;
    const bool same = fit ? !fresh && revision == drawn_revision : !drawn_fits && !stale;
    if (same) return;
    // A switch between the screens leaves nothing of the other one behind.
    if (fresh) take_image_off();
    if (!fit) {
        draw_too_small();
    } else {
        if (fresh) erase();
        if (as == Drawn::image) {
            if (fresh) draw_image_cells();
        } else if (graphics) {
            draw_graphics(display.graphics->picture());
        } else {
            draw_text(display.text);
        }
    }
    stale = false;
    drawn_fits = fit;
    drawn_as = as;
    drawn_layout = layout;
    drawn_revision = revision;
    wnoutrefresh(stdscr);
    doupdate();
    // The image goes after the cells under it, in the same write.
    if (as == Drawn::image && fit) output.add(image->show(display.graphics->picture(), *layout));
    output.send(signals.fd());
}

void TerminalHost::State::resize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    stale = true;
    clearok(curscr, TRUE);
    if (image) output.add(image->resized(STDOUT_FILENO));
}

void TerminalHost::State::hand_back() {
    take_image_off();
    endwin();
    output.send_within(hand_back_wait);
    settle_answers();
    tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
}

void TerminalHost::State::lose_terminal(int signal_number) {
    display_lost = true;
    output.drop();
    throw Shutdown::by_signal(signal_number, true);
}

void TerminalHost::State::handle_signal(int signal_number) {
    if (signal_number == SIGTSTP) {
        // Suspending is done here rather than in the handler, where the terminal could not be
        // handed back safely.
        stop_now([this] { hand_back(); });
    }
    if (signal_number == SIGTSTP || signal_number == SIGCONT) {
        // After a stop the shell may have changed the terminal's modes: take them back.
        tcsetattr(STDIN_FILENO, TCSANOW, &game_modes);
        resize();
        return;
    }
    if (signal_number == SIGWINCH) {
        resize();
        return;
    }
    if (signal_number == SIGHUP) lose_terminal(SIGHUP);
    throw Shutdown::by_signal(signal_number);
}

void TerminalHost::State::read_input(console::KeyQueue& keys, bool held) {
    std::array<std::uint8_t, 4096> bytes{};
    const ssize_t n = read(STDIN_FILENO, bytes.data(), bytes.size());
    // The terminal has gone away.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) lose_terminal(SIGHUP);
    if (n < 0) return;
    std::vector<console::Key> decoded;
    for (ssize_t i = 0; i < n; ++i)
        decoder.feed(bytes[static_cast<std::size_t>(i)], decoded);
    hand_over(decoded, keys, held);
    last_byte = Clock::now();
}

void TerminalHost::State::hand_over(const std::vector<console::Key>& decoded,
                                    console::KeyQueue& keys, bool held) {
    for (const console::Key& key : decoded) {
        if (key == mute_key) {
            mute.toggle();
        } else if (!held) {
            keys.push(key);
        }
    }
}

void TerminalHost::State::wait(const Display& display, console::KeyQueue& keys,
                               std::optional<Clock::time_point> deadline,
                               const std::function<bool()>& done) {
    // Keys typed while the terminal was asked are kept, unless the game is held.
    hand_over(early_keys, keys, !fits());
    early_keys.clear();
    for (;;) {
        draw(display);
        const auto now = Clock::now();
        const bool held = !fits();
        if (!held && done()) return;
        if (!held && deadline && now >= *deadline) return;

        std::optional<Clock::duration> timeout;
        if (deadline && !held) timeout = *deadline - now;
        if (decoder.pending()) {
            const auto rest_left =
                std::max(Clock::duration::zero(), last_byte + decoder.wait() - now);
            timeout = timeout ? std::min(*timeout, rest_left) : rest_left;
        }
        // A terminal that does not take the frame yet is watched until it does.
        const int unsent = output.pending() ? output.terminal_fd() : -1;
        std::array<pollfd, 4> fds = {{{STDIN_FILENO, POLLIN, 0},
                                      {signals.fd(), POLLIN, 0},
                                      {wake->get(), POLLIN, 0},
                                      {unsent, POLLOUT, 0}}};
        timespec wait_for{};
        if (timeout) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*timeout).count();
            wait_for.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            wait_for.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        }
        const auto before = Clock::now();
        const int ready = ppoll(fds.data(), fds.size(), timeout ? &wait_for : nullptr, nullptr);
        if (held && deadline) *deadline += Clock::now() - before;
        if (ready < 0) continue;
        if ((fds[1].revents & POLLIN) != 0) {
            while (const auto signal_number = signals.take())
                handle_signal(*signal_number);
            // A stop reads the terminal's answers still due, so what the poll saw may be gone.
            continue;
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_input(keys, held);
        if ((fds[2].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t r = read(wake->get(), &count, sizeof count);
        }
        if (fds[3].revents != 0) output.send(signals.fd());
        if (decoder.pending() && Clock::now() >= last_byte + decoder.wait()) {
            std::vector<console::Key> decoded;
            decoder.timeout(decoded);
            hand_over(decoded, keys, held);
        }
    }
}

TerminalHost::TerminalHost(Mute& mute) : state_(std::make_unique<State>(mute)) {}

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
    [[maybe_unused]] const ssize_t written = write(state_->wake->get(), &one, sizeof one);
}

void TerminalHost::leave_final_screen(const Display& display) {
    state_->final_screen = final_screen_text(
        display.text, state_->glyphs,
        [this](console::Attribute attribute) { return state_->plain_color(attribute); },
        state_->use_colors ? terminfo_string("sgr0") : std::string());
}

double TerminalHost::seconds_since_midnight() {
    return local_seconds_since_midnight();
}

}  // namespace vorn::host
