#pragma once

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "host/interface/display.h"

namespace vorn::console {
class KeyQueue;
}

namespace vorn::host {

class WaitTicks;

// Thrown out of a wait when the run must end from outside the game (Ctrl-C, SIGTERM, SIGHUP,
// the window closed, a test script used up). `status` is the exit status the program ends with.
class Shutdown : public std::runtime_error {
  public:
    explicit Shutdown(int status, bool display_lost = false)
        : std::runtime_error("shutdown"), status_(status), display_lost_(display_lost) {}
    // The run ends because `signal_number` was caught: once the display is handed back, the
    // program dies by that signal, so that its parent sees it (a shell shows 128 + the number).
    static Shutdown by_signal(int signal_number, bool display_lost = false) {
        Shutdown shutdown(128 + signal_number, display_lost);
        shutdown.signal_number_ = signal_number;
        return shutdown;
    }
    // A run that ends with one line for the player on stderr, such as the place where a replayed
    // recording stopped fitting the game.
    static Shutdown reporting(int status, std::string report) {
        Shutdown shutdown(status);
        shutdown.report_ = std::move(report);
        return shutdown;
    }
    int status() const { return status_; }
    // True after a hangup: nothing more may be written to the display.
    bool display_lost() const { return display_lost_; }
    // The signal that ended the run, or 0.
    int signal_number() const { return signal_number_; }
    // Shown after the display is handed back; empty when there is nothing to say.
    const std::string& report() const { return report_; }

  private:
    int status_;
    bool display_lost_;
    int signal_number_ = 0;
    std::string report_;
};

// A host cannot run the game here; the message says why, in one line.
class StartError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // `what` failed in the system call just made, for the reason errno gives.
    static StartError from_errno(const std::string& what) {
        return StartError(what + ": " + std::strerror(errno));
    }
};

// The platform as the game sees it. Every member is called by the game thread only, except
// wake(). Each wait first presents `display`, then blocks without spinning; keys that arrive
// during any wait are appended to `keys` in order. Any wait may throw Shutdown.
class Host {
  public:
    virtual ~Host() = default;

    // Shows `display` and returns. The game calls it where it takes keys typed ahead without
    // waiting, so that the screen they acted on is shown too. May block while the display cannot
    // show it (a terminal that is too small), until it can.
    virtual void present(const Display& display) = 0;

    // Blocks until at least one key is queued in `keys`; returns at once if one already is.
    virtual void wait_for_key(const Display& display, console::KeyQueue& keys) = 0;

    // Blocks for `duration`.
    virtual void sleep(const Display& display, std::chrono::microseconds duration,
                       console::KeyQueue& keys) = 0;

    // Blocks until `ready()` holds. `ready` is checked at once and again after every wake().
    virtual void wait_for_sound(const Display& display, console::KeyQueue& keys,
                                const std::function<bool()>& ready) = 0;

    // Any thread, async-signal-safe, never blocks: the sound state may have changed, so a
    // wait_for_sound in progress checks its condition again.
    virtual void wake() noexcept = 0;

    // The local time of day in seconds since midnight, fraction included.
    virtual double seconds_since_midnight() = 0;

    // Where this host's waits keep a time of their own, what runs the sound's ticks in them;
    // nullptr where the waits take real time and a tick side keeps its own.
    virtual WaitTicks* wait_ticks() { return nullptr; }

    // Called once after a normal end (the farewell), with the screen as the game left it and all
    // its sound played: the host keeps that screen in view as it hands the display back. May
    // block until the player dismisses it.
    virtual void leave_final_screen(const Display& display) { static_cast<void>(display); }
};

}  // namespace vorn::host
