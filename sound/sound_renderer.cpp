#include "sound/sound_renderer.h"

#include "sound/tick_clock.h"

namespace vorn::sound {

SoundRenderer::SoundRenderer(ToneGenerator& generator, int sample_rate,
                             const std::atomic<bool>* muted)
    : generator_(generator), rate_(sample_rate), muted_(muted), wave_(sample_rate) {}

std::uint16_t SoundRenderer::heard_divisor() const noexcept {
    return muting_ ? silent_divisor : generator_.divisor();
}

std::uint64_t SoundRenderer::tick_start(std::uint64_t tick) const {
    return tick_start_sample(tick, static_cast<std::uint32_t>(rate_));
}

bool SoundRenderer::render(std::span<float> out) noexcept {
    bool changed = false;
    const bool muting = muted_ != nullptr && muted_->load(std::memory_order_relaxed);
    if (muting != muting_) {
        muting_ = muting;
        // The wave ramps to the new level, so switching is heard without a click.
        wave_.set_pitch(heard_divisor());
    }
    for (float& sample : out) {
        // A stop is heard from the next sample on, not from the next tick.
        if (generator_.take_stop()) {
            changed = true;
            wave_.set_pitch(heard_divisor());
        }
        while (sample_ == next_tick_sample_) {
            changed |= generator_.tick() != TickEvent::none;
            wave_.set_pitch(heard_divisor());
            next_tick_sample_ = tick_start(++tick_);
        }
        sample = wave_.next_sample();
        ++sample_;
    }
    return changed;
}

void SoundRenderer::render_fade_out(std::span<float> out) noexcept {
    wave_.set_pitch(silent_divisor);
    for (float& sample : out)
        sample = wave_.next_sample();
}

bool SoundRenderer::at_rest() const noexcept {
    return wave_.at_rest();
}

}  // namespace vorn::sound
