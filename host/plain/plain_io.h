#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::host {

// Where the plain host's text goes and its lines come from, and how it waits in real time.
// Called by the game thread only, except wake().
class PlainIo {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~PlainIo() = default;

    // Writes `text` as it is. Throws Shutdown where it cannot be written; once that has happened,
    // or the output has gone with a hangup, writes nothing more.
    virtual void write(std::string_view text) = 0;
    // Blocks until a whole line has come and returns it without its line end; a last line
    // without one counts. Nothing once the input has ended. Calls `continued` whenever the
    // program was stopped (Ctrl-Z) and continued meanwhile. May throw Shutdown.
    virtual std::optional<std::string> read_line(const std::function<void()>& continued) = 0;
    // Blocks until `ready()` holds or `deadline` passes; `ready` is checked at once and again
    // after every wake(). May throw Shutdown.
    virtual void wait(std::optional<Clock::time_point> deadline,
                      const std::function<bool()>& ready) = 0;
    // Any thread, async-signal-safe, never blocks: a wait in progress checks `ready` again.
    virtual void wake() noexcept = 0;
};

}  // namespace vorn::host
