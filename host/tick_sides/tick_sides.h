#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/interface/host.h"
#include "host/interface/mute.h"
#include "host/interface/tick_side.h"
#include "sound/tone_generator.h"

namespace vorn::host {

// One way of running the tick side of the game's tone generator.
struct TickSideKind {
    std::string_view name;
    std::string_view description;  // a few words, for --version
    // True where this side can run with `host`.
    bool (*runs_with)(Host& host);
    // Makes the side; only where it runs with `host`. A side that makes sound is silent while
    // `mute` is on (never, where it is null).
    std::unique_ptr<TickSide> (*open)(sound::ToneGenerator& generator, Host& host,
                                      const Mute* mute);
};

// The tick sides of this build in the order they are tried: the host's own waits where they
// keep a time of their own (which the sound must then follow, so nothing else runs with such a
// host), the audio device where the build has one, and a clock that keeps the timing silently.
std::span<const TickSideKind> tick_side_kinds();

// The tick side of a run: the first kind that runs with the host, or the one asked for by name
// where it does; another can take over at any wait, picking up the sound where it is.
class TickSides : public TickSide {
  public:
    // Runs `preferred` where it runs with `host`, else the first kind that does; `mute`, where
    // given, outlives this and silences the sides that make sound while it is on.
    TickSides(sound::ToneGenerator& generator, Host& host, std::string_view preferred = {},
              const Mute* mute = nullptr);

    // Game thread: from now on the kind named `name` runs. False, changing nothing, where this
    // build has no such kind or it does not run with the host.
    bool use(std::string_view name);
    // Game thread: chooses again as at the start, for a host whose waits have begun or ceased to
    // keep a time of their own; the kind chosen is made anew even where it ran before.
    void choose_again();
    // The name of the kind that runs.
    std::string_view running() const { return running_->name; }

  private:
    sound::ToneGenerator& generator_;
    Host& host_;
    std::string preferred_;
    const Mute* mute_;
    const TickSideKind* running_ = nullptr;
    std::unique_ptr<TickSide> side_;
};

// A tick side for a program without a mute key: TickSides tried in order.
std::unique_ptr<TickSide> open_tick_side(sound::ToneGenerator& generator, Host& host);

}  // namespace vorn::host
