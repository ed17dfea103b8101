#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "host/frame/shown_frame.h"
#include "host/interface/host.h"
#include "host/interface/tick_side.h"
#include "host/plain_view/plain_view.h"
#include "host/web/web_sound.h"

namespace vorn::host {

// The game in a web page: the screens drawn on the page's canvas pixel for pixel and shown at
// 4:3, keys from the page's keyboard events. Every wait presents the display if it changed and
// then suspends the game until something it waits for may have happened: a key, the end of a
// pause, a report of the audio worklet, a resize. Nothing runs while the player thinks, so the
// sound's ticks run in the waits too (WebSound). What the screen shows is also told to screen
// readers, as the plain stream tells it.
class WebHost : public Host, private WaitTicks {
  public:
    using Clock = WebSound::Clock;

    void present(const Display& display) override;
    void wait_for_key(const Display& display, console::KeyQueue& keys) override;
    void sleep(const Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override;
    void wait_for_sound(const Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override;
    void wake() noexcept override {}
    double seconds_since_midnight() override;
    WaitTicks* wait_ticks() override { return this; }
    // Keeps the last screen and offers to play again; returns when the player asks to.
    void leave_final_screen(const Display& display) override;

  private:
    void tick_in_waits(sound::ToneGenerator* generator) override;
    void draw(const Display& display);
    // Tells the listener what changed on the screen.
    void tell(const Display& display);
    // Tells the listener the answer the game is given: the keys in `keys`, which stay there.
    void tell_given(const Display& display, console::KeyQueue& keys);
    void wait(const Display& display, console::KeyQueue& keys,
              std::optional<Clock::time_point> deadline, const std::function<bool()>& done);

    std::optional<WebSound> sound_;
    PlainView listener_;
    std::string question_;
    ShownFrame shown_;
    std::vector<std::uint8_t> rgba_;
    Clock::time_point blink_start_ = Clock::now();
};

}  // namespace vorn::host
