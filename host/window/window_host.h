#pragma once

#include <memory>

#include "host/host.h"

namespace vorn::host {

// The game in an SDL window that looks like the PC screen: the text screen and the graphics
// screen drawn pixel for pixel with the project's font and shown at 4:3, keys from the
// keyboard. Closing the window ends the run as Ctrl-C does in a terminal, with status 130;
// SIGINT, SIGTERM, SIGHUP and every other signal that ends a process end the run, and the program
// then dies by that signal.
//
// For tests: VORN_WINDOW_SCRIPT gives keys (see key_script.h), and VORN_WINDOW_SNAPSHOT=path
// has the window write the picture it shows to `path`, a PPM image, each time the game waits
// for a key and when the window closes. The image is the frame enlarged by the whole-number
// scale of the window's first scaling step, before the smooth one. VORN_WINDOW_CLOSE_AFTER_MS=n
// closes the window as its close button would, n milliseconds after it opened.
class WindowHost : public Host {
  public:
    // Opens the window. Throws StartError when there is no display to open it on.
    WindowHost();
    ~WindowHost() override;

    void present(const Display& display) override;
    void wait_for_key(const Display& display, console::KeyQueue& keys) override;
    void sleep(const Display& display, std::chrono::microseconds duration,
               console::KeyQueue& keys) override;
    void wait_for_sound(const Display& display, console::KeyQueue& keys,
                        const std::function<bool()>& ready) override;
    void wake() noexcept override;
    double seconds_since_midnight() override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vorn::host
