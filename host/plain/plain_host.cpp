#include "host/plain/plain_host.h"

#include <cmath>

#include "console/key_queue.h"
#include "host/common/cp437.h"
#include "host/common/local_time.h"

namespace vorn::host {

namespace {

constexpr double seconds_per_day = 86400;

// The keys of one line read at a wait for a key; at a question Enter ends them. Room is left in
// the queue for that Enter.
std::vector<console::Key> keys_of_line(const std::string& line, bool question) {
    std::vector<console::Key> keys;
    for (const std::uint8_t code : cp437_codes(line)) {
        if (keys.size() + 1 >= console::KeyQueue::capacity) break;
        keys.push_back({code, 0});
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
    const std::optional<std::string> line = io_->read_line();
    if (!line) throw Shutdown::reporting(status_input_ended, "the input ended before the game did");
    const std::vector<console::Key> given = keys_of_line(*line, display.text.cursor_shown());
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
