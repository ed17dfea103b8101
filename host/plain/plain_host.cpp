#include "host/plain/plain_host.h"

#include <cmath>

#include "console/key_queue.h"
#include "host/common/local_time.h"
#include "host/terminal_input/key_decoder.h"

namespace vorn::host {

namespace {

constexpr double seconds_per_day = 86400;

// The keys of one line read at a wait for a key, from its UTF-8 text; at a question Enter ends
// them. What a terminal sends for its keys (arrows, Esc, Backspace) counts as those keys, so the
// game's own line editing applies to the line; other control characters and sequences are no
// keys. Room is left in the queue for the Enter.
std::vector<console::Key> keys_of_line(std::string_view line, bool question) {
    KeyDecoder decoder;
    std::vector<console::Key> decoded;
    for (const char byte : line)
        decoder.feed(static_cast<std::uint8_t>(byte), decoded);
    decoder.timeout(decoded);
    std::vector<console::Key> keys;
    for (const console::Key key : decoded) {
        const bool control = key.code != 0 && key.code < 0x20;
        if (control && key.code != console::keys::backspace && key.code != console::keys::escape)
            continue;
        if (keys.size() + 1 >= console::KeyQueue::capacity) break;
        keys.push_back(key);
    }
    if (question || keys.empty()) keys.push_back({console::keys::enter, 0});
    return keys;
}

}  // namespace

PlainHost::PlainHost(std::unique_ptr<PlainIo> io, PlainSettings settings)
    : io_(std::move(io)), settings_(settings), view_(settings_.encoding) {
    if (settings_.virtual_time) time_.emplace();
}

PlainHost::~PlainHost() {
    // The end of a run that has already ended otherwise; a failure here has no one to tell.
    try {
        io_->write(view_.close_line());
    } catch (const Shutdown&) {
    }
}

void PlainHost::present(const Display& display) {
    io_->write(view_.update(display));
}

void PlainHost::wait_for_key(const Display& display, console::KeyQueue& keys) {
    io_->write(view_.update(display));
    if (!keys.empty()) {
        std::vector<console::Key> given;
        while (const auto key = keys.pop())
            given.push_back(*key);
        for (const console::Key key : given)
            keys.push(key);
        io_->write(view_.given(display, given, false));
        return;
    }
    // A player whose program was stopped and continued has lost the question's line under the
    // shell's own.
    const std::optional<std::string> line =
        io_->read_line([this] { io_->write(view_.prompt_again()); });
    if (!line) throw Shutdown::reporting(status_input_ended, "the input ended before the game did");
    const std::vector<console::Key> given =
        keys_of_line(settings_.typed_to_utf8 ? settings_.typed_to_utf8(*line) : *line,
                     display.text.cursor_shown());
    io_->write(view_.given(display, given, !settings_.echo_lines));
    for (const console::Key key : given)
        keys.push(key);
}

void PlainHost::sleep(const Display& display, std::chrono::microseconds duration,
                      console::KeyQueue&) {
    io_->write(view_.update(display));
    if (time_) {
        // A signal still ends a run that does not wait.
        io_->wait(PlainIo::Clock::time_point{}, [] { return false; });
        time_->advance(duration);
    } else {
        io_->wait(PlainIo::Clock::now() + duration, [] { return false; });
    }
}

void PlainHost::wait_for_sound(const Display& display, console::KeyQueue&,
                               const std::function<bool()>& ready) {
    io_->write(view_.update(display));
    if (ready()) return;
    if (time_)
        time_->run_sound_until(ready);
    else
        io_->wait(std::nullopt, ready);
}

void PlainHost::wake() noexcept {
    io_->wake();
}

double PlainHost::seconds_since_midnight() {
    if (!time_) return local_seconds_since_midnight();
    // A clock that passes midnight starts the day again.
    return std::fmod(settings_.clock_start + static_cast<double>(time_->now().count()) / 1e6,
                     seconds_per_day);
}

void PlainHost::leave_final_screen(const Display& display) {
    io_->write(view_.update(display) + view_.close_line());
}

}  // namespace vorn::host
