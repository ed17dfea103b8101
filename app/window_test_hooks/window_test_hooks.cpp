/*
 * Wraps a window in a host that feeds it scripted input, saves its picture and can close it after
 * a set time. Calls pass through to the window, but a key wait with nothing queued and the final
 * screen first present the display, write the snapshot and push scripted events into SDL's queue,
 * where the window then finds them. The timed close runs on a second thread, which reaches the
 * window only through that same queue and is joined before the last snapshot.
 */
#include "app/window_test_hooks/window_test_hooks.h"

#include <SDL_events.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/window_test_hooks/key_script.h"
#include "base/quote.h"
#include "host/window/shown_picture.h"
#include "host/window/window_keys.h"

namespace vorn::app {

namespace {

using Clock = std::chrono::steady_clock;
// No test waits longer than a day.
constexpr long longest_close_after_ms = 86'400'000;

// A variable set to an empty string counts as not set.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return value;
}

std::chrono::milliseconds close_after(const std::string& text) {
    long value = -1;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be digits: "1500" gives 1500 ms, while "1500ms" stops at the "m" and is
    // refused, as are an empty text and a number too large for long.
    if (error != std::errc() || stop != end || value < 0 || value > longest_close_after_ms)
        throw host::StartError(
            "VORN_WINDOW_CLOSE_AFTER_MS: not a number of milliseconds from 0 to " +
            std::to_string(longest_close_after_ms) + ": '" + quote(text) + "'");
    return std::chrono::milliseconds(value);
}

// Whether the window turns `group` into a key for the game, or ends the wait otherwise.
bool ends_a_key_wait(const std::vector<SDL_Event>& group) {
    for (const SDL_Event& event : group) {
        switch (event.type) {
            case SDL_TEXTINPUT:
                if (!host::keys_of_text(event.text.text).empty()) return true;
                break;
            case SDL_KEYDOWN:
                if (host::interpret_press(event.key.keysym.sym, event.key.keysym.mod).action ==
                    host::Press::Action::key)
                    return true;
                break;
            // A scripted close or click gives no key but still ends the wait, so later groups stay
            // for later waits.
            case SDL_WINDOWEVENT:
            case SDL_MOUSEBUTTONDOWN:
                return true;
            default:
                break;
        }
    }
    return false;
}

void push(const std::vector<SDL_Event>& group) {
    // Copies the event because SDL_PushEvent takes a non-const pointer; SDL copies it again into
    // its queue, so the group may be dropped afterwards.
    for (SDL_Event event : group)
        SDL_PushEvent(&event);
}

class WindowTestHooks : public host::Host {
  public:
    explicit WindowTestHooks(std::unique_ptr<host::WindowHost> window)
        : window_(std::move(window)) {
        if (const auto script = variable("VORN_WINDOW_SCRIPT"))
            for (std::vector<SDL_Event>& group : parse_key_script(*script))
                script_.push_back(std::move(group));
        snapshot_path_ = variable("VORN_WINDOW_SNAPSHOT");
        if (const auto after = variable("VORN_WINDOW_CLOSE_AFTER_MS")) {
            // The time counts from this constructor, not from the first picture.
            const Clock::time_point at = Clock::now() + close_after(*after);
            closer_ = std::jthread([this, at](const std::stop_token& stop) { close_at(at, stop); });
        }
    }
    // The thread is joined first, so it cannot push a quit event once the window is gone; window_
    // is destroyed after this body and can still give its last picture.
    ~WindowTestHooks() override {
        closer_.request_stop();
        if (closer_.joinable()) closer_.join();
        write_snapshot();
    }
    WindowTestHooks(const WindowTestHooks&) = delete;
    WindowTestHooks& operator=(const WindowTestHooks&) = delete;

    void present(const host::Display& display) override { window_->present(display); }
    host::WaitTicks* wait_ticks() override { return window_->wait_ticks(); }
    void wait_for_key(const host::Display& display, console::KeyQueue& keys) override {
        // With keys still queued, neither a snapshot is written nor a group used up.
        if (keys.empty()) {
            window_->present(display);
            write_snapshot();
            // Groups that give no key (a switch to full screen alone) go in with the next one.
            while (!script_.empty()) {
                // Decided before pop_front destroys the group. With "{alt+Return}|e", if the first
                // group gives no key, both are pushed in this one wait.
                const bool ends = ends_a_key_wait(script_.front());
                push(script_.front());
                script_.pop_front();
                if (ends) break;
            }
        }
        window_->wait_for_key(display, keys);
    }
    void sleep(const host::Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override {
        window_->sleep(display, duration, keys);
    }
    void wait_for_sound(const host::Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override {
        window_->wait_for_sound(display, keys, ready);
    }
    void wake() noexcept override { window_->wake(); }
    double seconds_since_midnight() override { return window_->seconds_since_midnight(); }
    void leave_final_screen(const host::Display& display) override {
        window_->present(display);
        write_snapshot();
        // One group at most goes in here, whether or not it would end a key wait.
        if (!script_.empty()) {
            push(script_.front());
            script_.pop_front();
        }
        window_->leave_final_screen(display);
    }

  private:
    void close_at(Clock::time_point at, const std::stop_token& stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        // Nothing notifies this condition and its predicate is always false, so only the deadline
        // or a stop request ends the wait, not a spurious wake-up.
        std::condition_variable_any().wait_until(lock, stop, at, [] { return false; });
        if (stop.stop_requested()) return;
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
    void write_snapshot() {
        if (!snapshot_path_) return;
        const std::string part = *snapshot_path_ + ".part";
        // The rename happens only if write_ppm reports success; otherwise an earlier snapshot
        // stays as it was.
        if (host::write_ppm(host::shown_picture(*window_), part))
            std::rename(part.c_str(), snapshot_path_->c_str());
    }

    std::unique_ptr<host::WindowHost> window_;
    std::deque<std::vector<SDL_Event>> script_;
    std::optional<std::string> snapshot_path_;
    std::jthread closer_;
};

}  // namespace

std::unique_ptr<host::Host> with_window_test_hooks(std::unique_ptr<host::WindowHost> window) {
    if (!variable("VORN_WINDOW_SCRIPT") && !variable("VORN_WINDOW_SNAPSHOT") &&
        !variable("VORN_WINDOW_CLOSE_AFTER_MS"))
        return window;
    return std::make_unique<WindowTestHooks>(std::move(window));
}

}  // namespace vorn::app
