#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/web/page_clock.h"
#include "sound/tone_generator.h"

namespace vorn::host {

// The ticks of the game's tone generator in a web page, run on the page's thread at every turn
// of the web host's waits. While the page's audio worklet plays, the ticks run a short lead
// ahead of the tick the worklet reports it has reached, and every change of pitch they make goes
// to the worklet stamped with its tick, in order. Before the audio context runs (no key or tap
// yet, or the sound off from the start), where it cannot run, or when its reports stop, the ticks
// follow the page's monotonic clock instead and the sound's timing is kept silently; once the
// worklet can play, it takes over the sound under way from the next tick. Each stretch of sound
// counts its ticks afresh from the moment the generator starts, as the silent ticker does.
class WebSound : private sound::TickWaker {
  public:
    // The page's clock, which stands still while the page is hidden.
    using Clock = PageClock;

    // By the page's clock, ticks are run in batches of this many, to wake up less often.
    static constexpr std::uint64_t ticks_per_wake = 4;
    // The worklet's clock counts as stopped when no report moves it on for this long.
    static constexpr std::chrono::milliseconds stalled_after{400};

    explicit WebSound(sound::ToneGenerator& generator);
    ~WebSound() override;
    WebSound(const WebSound&) = delete;
    WebSound& operator=(const WebSound&) = delete;

    // Runs every tick that is due. Returns when the next one falls due by the clock, or nothing
    // when something else (the worklet's reports) wakes the wait.
    std::optional<Clock::time_point> run_due_ticks();

  private:
    enum class Timing : std::uint8_t { resting, worklet, page };

    void wake_ticks() noexcept override;
    void start(Clock::time_point now);
    void hand_to_worklet(Clock::time_point now);
    std::uint64_t due(Clock::time_point now);

    sound::ToneGenerator& generator_;
    Timing timing_ = Timing::resting;
    std::uint64_t done_ = 0;  // ticks run so far; the next one run is tick done_
    std::uint64_t anchor_ = 0;
    Clock::time_point started_{};
    int epoch_ = 0;
    std::uint64_t reached_ = 0;  // the worklet's last report in this epoch
    Clock::time_point moved_at_{};
    bool anchor_unsent_ = false;
    bool worklet_usable_ = false;  // at the start of the sound, or since
    std::uint16_t sent_divisor_;
    std::vector<double> changes_;
};

}  // namespace vorn::host
