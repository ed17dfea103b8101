#pragma once

namespace vorn::sound {
class ToneGenerator;
}

namespace vorn::host {

// Runs the tick side of the game's tone generator while it lives: an audio device that makes the
// sound heard, a clock that keeps its timing silently, or the host's own waits. Made after the
// game and its host and gone before them; once it is gone no tick of it runs, and another made
// in its place takes up a sound already playing.
class TickSide {
  public:
    virtual ~TickSide() = default;
};

// Offered by a host whose waits keep a time of their own (virtual time; a web page, whose one
// thread runs only inside the waits): the sound must follow that time, so the waits run its
// ticks.
class WaitTicks {
  public:
    // Game thread, outside the waits: from now on the waits run the ticks of `generator`, or no
    // ticks at all (nullptr). The generator outlives its turn.
    virtual void tick_in_waits(sound::ToneGenerator* generator) = 0;

  protected:
    ~WaitTicks() = default;
};

}  // namespace vorn::host
