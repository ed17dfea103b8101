#include "host/web/web_sound.h"

#include <algorithm>

#include "host/web/page.h"
#include "host/web/worklet_link.h"
#include "sound/tick_clock.h"

namespace vorn::host {

WebSound::WebSound(sound::ToneGenerator& generator)
    : generator_(generator), sent_divisor_(generator.divisor()) {
    generator_.set_tick_waker(this);
}

WebSound::~WebSound() {
    generator_.set_tick_waker(nullptr);
    page::audio_active(false);
}

void WebSound::wake_ticks() noexcept {
    page::audio_active(true);
}

void WebSound::start(Clock::time_point now) {
    anchor_ = done_;
    started_ = now;
    moved_at_ = now;
    reached_ = 0;
    worklet_usable_ = page::audio_usable();
    if (worklet_usable_) {
        timing_ = Timing::worklet;
        ++epoch_;
        anchor_unsent_ = true;
    } else {
        timing_ = Timing::page;
    }
}

void WebSound::hand_to_worklet(Clock::time_point now) {
    start(now);
    page::audio_active(true);
    // The worklet takes the sound over from the next tick, with the pitch that sounds there.
    changes_.push_back(static_cast<double>(done_));
    changes_.push_back(generator_.divisor());
}

std::uint64_t WebSound::due(Clock::time_point now) {
    // The worklet became usable during a sound kept by the page's clock (the first key or tap
    // made the audio context, or the sound was turned on before it had one): it is heard from
    // here on rather than from the next sound. A worklet that stopped reporting is not taken
    // back, since it would only stop again.
    if (timing_ == Timing::page && !worklet_usable_ && page::audio_usable()) hand_to_worklet(now);
    if (timing_ == Timing::worklet) {
        const double reported = page::audio_reported(epoch_);
        if (reported >= 0 && static_cast<std::uint64_t>(reported) > reached_) {
            reached_ = static_cast<std::uint64_t>(reported);
            moved_at_ = now;
        } else if (now - moved_at_ > stalled_after) {
            // The context stopped, or never ran: keep the timing by the page's clock instead,
            // and leave the worklet silent, should it run again before the next sound.
            timing_ = Timing::page;
            anchor_ = done_;
            started_ = now;
            const double silence[] = {static_cast<double>(done_), sound::silent_divisor};
            page::audio_send(-1.0, epoch_, silence);
        }
    }
    if (timing_ == Timing::worklet) return std::max(anchor_, reached_) + worklet_link::lead_ticks;
    return anchor_ + sound::last_tick_started(now - started_);
}

std::optional<WebSound::Clock::time_point> WebSound::run_due_ticks() {
    const auto now = Clock::now();
    if (timing_ == Timing::resting) {
        if (generator_.dormant()) return std::nullopt;
        start(now);
    }
    const std::uint64_t until = due(now);
    for (; done_ < until; ++done_) {
        generator_.tick();
        if (generator_.divisor() != sent_divisor_) {
            sent_divisor_ = generator_.divisor();
            if (timing_ == Timing::worklet) {
                changes_.push_back(static_cast<double>(done_));
                changes_.push_back(sent_divisor_);
            }
        }
    }
    // The anchor travels with the first changes, so that the worklet never starts the anchored
    // tick without them.
    if (anchor_unsent_ || !changes_.empty()) {
        page::audio_send(anchor_unsent_ ? static_cast<double>(anchor_) : -1.0, epoch_, changes_);
        anchor_unsent_ = false;
        changes_.clear();
    }
    if (generator_.dormant()) {
        timing_ = Timing::resting;
        page::audio_active(false);
        return std::nullopt;
    }
    if (timing_ == Timing::page)
        return started_ + sound::tick_start_time(done_ - anchor_ + ticks_per_wake);
    return moved_at_ + stalled_after;
}

}  // namespace vorn::host
