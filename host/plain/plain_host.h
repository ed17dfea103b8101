#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/interface/host.h"
#include "host/plain/plain_io.h"
#include "host/plain_view/plain_view.h"
#include "host/virtual_time/virtual_time.h"

namespace vorn::host {

struct PlainSettings {
    // How the PC characters are written.
    PlainView::Encoding encoding = PlainView::utf8;
    // The text of a line read, in UTF-8, where lines come in another character set.
    std::function<std::string(std::string_view)> typed_to_utf8{};
    // Writes each answer after its prompt: false only where the keys come from the terminal the
    // stream goes to, which shows them as they are typed.
    bool echo_lines = true;
    // Pauses and tunes take no time: the sound is ticked by virtual time, which the clock
    // follows from `clock_start` on.
    bool virtual_time = false;
    double clock_start = 0;
};

// The game as a stream of lines, with no curses: the display is written out by PlainView as the
// player would see it (at every wait, pause and tune, and when the game presents it) and
// answers are read as lines. At a question a line is its keys and Enter; at the map's key wait
// each character of a line is one key, in order, and an empty line is Enter. What a terminal
// sends for Backspace, Esc and the arrows are those keys; characters with no PC code, other
// control characters and other sequences are left out. Keys already queued at a wait for a key (a
// replay's) are taken as the line, and echoed. The end of input ends the run with
// Shutdown(status_input_ended).
class PlainHost : public Host {
  public:
    static constexpr int status_input_ended = 3;

    PlainHost(std::unique_ptr<PlainIo> io, PlainSettings settings);
    // Ends a prompt line left open.
    ~PlainHost() override;

    // The time that pauses and tunes pass in, with virtual time; nullptr in real time.
    VirtualTime* virtual_time() { return time_ ? &*time_ : nullptr; }

    void present(const Display& display) override;
    void wait_for_key(const Display& display, console::KeyQueue& keys) override;
    void sleep(const Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override;
    void wait_for_sound(const Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override;
    void wake() noexcept override;
    double seconds_since_midnight() override;
    WaitTicks* wait_ticks() override { return virtual_time(); }
    void leave_final_screen(const Display& display) override;

  private:
    std::unique_ptr<PlainIo> io_;
    PlainSettings settings_;
    PlainView view_;
    std::optional<VirtualTime> time_;
};

}  // namespace vorn::host
