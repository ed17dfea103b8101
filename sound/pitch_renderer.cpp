#include "sound/pitch_renderer.h"

#include "sound/tick_clock.h"

namespace vorn::sound {

PitchRenderer::PitchRenderer(int sample_rate)
    : rate_(static_cast<std::uint32_t>(sample_rate)), wave_(sample_rate) {}

void PitchRenderer::anchor(std::uint64_t tick, std::uint64_t keep_within) noexcept {
    if (anchored_ && tick >= tick_ && tick - tick_ <= keep_within) return;
    anchored_ = true;
    anchor_tick_ = tick;
    anchor_sample_ = sample_;
    tick_ = tick;
    next_tick_sample_ = sample_;
}

bool PitchRenderer::push(std::uint64_t tick, std::uint16_t divisor) noexcept {
    if (tail_ - head_ == capacity) return false;
    pending_[tail_ % capacity] = Change{tick, divisor};
    ++tail_;
    return true;
}

void PitchRenderer::start_tick() noexcept {
    for (; head_ != tail_ && pending_[head_ % capacity].tick <= tick_; ++head_) {
        const Change& change = pending_[head_ % capacity];
        if (change.tick < tick_) ++late_;
        wave_.set_pitch(change.divisor);
    }
    ++tick_;
    next_tick_sample_ = anchor_sample_ + tick_start_sample(tick_ - anchor_tick_, rate_);
}

void PitchRenderer::render(std::span<float> out) noexcept {
    for (float& sample : out) {
        while (anchored_ && sample_ == next_tick_sample_)
            start_tick();
        sample = wave_.next_sample();
        ++sample_;
    }
}

}  // namespace vorn::sound
