#pragma once

#include <memory>

#include "host/interface/host.h"
#include "host/interface/mute.h"

namespace vorn::host {

// The game in a real terminal through ncursesw.
class TerminalHost : public Host {
  public:
    // Takes over the terminal. The mute key switches `mute`, which must outlive the host, and
    // never reaches the game. Throws StartError, leaving the terminal untouched, when it cannot.
    explicit TerminalHost(Mute& mute);
    ~TerminalHost() override;

    void present(const Display& display) override;
    void wait_for_key(const Display& display, console::KeyQueue& keys) override;
    void sleep(const Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override;
    void wait_for_sound(const Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override;
    void wake() noexcept override;
    double seconds_since_midnight() override;
    // The final screen stays on the terminal's normal screen, below where the game was started,
    // once the full screen is left.
    void leave_final_screen(const Display& display) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vorn::host
