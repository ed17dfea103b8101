#pragma once

#include <memory>

#include "host/frame/frame.h"
#include "host/interface/host.h"
#include "host/interface/mute.h"

namespace vorn::host {

// The game in an SDL window that looks like the PC screen: the text screen and the graphics
// screen drawn pixel for pixel with the project's font and shown at 4:3, keys from the
// keyboard. Closing the window ends the run as Ctrl-C does in a terminal, with status 130;
// SIGINT, SIGTERM, SIGHUP and every other signal that ends a process end the run, and the program
// then dies by that signal. After a normal end the last screen stays until a key, a click or the
// close button.
class WindowHost : public Host {
  public:
    // Opens the window, as large and in the state it was left in by the last run, and sets
    // `mute` as the player left it then; the mute key switches it from then on and never reaches
    // the game. `mute` must outlive the host. Throws StartError when there is no display to open
    // the window on.
    explicit WindowHost(Mute& mute);
    ~WindowHost() override;

    void present(const Display& display) override;
    void wait_for_key(const Display& display, console::KeyQueue& keys) override;
    void sleep(const Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override;
    void wait_for_sound(const Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override;
    void wake() noexcept override;
    double seconds_since_midnight() override;
    void leave_final_screen(const Display& display) override;

  private:
    // Reads the renderer's own picture, which only the window holds.
    friend Frame shown_picture(WindowHost& window);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vorn::host
