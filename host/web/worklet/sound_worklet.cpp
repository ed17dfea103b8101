// The sound worklet's renderer: changes of pitch stamped with their ticks in, samples out. Its
// script (sound_worklet.js) calls these from the audio thread, one call at a time.
#include <optional>
#include <span>

#include "host/web/worklet_link.h"
#include "sound/pitch_renderer.h"

#define VORN_EXPORT(name) __attribute__((export_name(name)))

namespace {

constexpr int quantum_frames = 128;

std::optional<vorn::sound::PitchRenderer> renderer;
float quantum[quantum_frames];

std::uint64_t whole(double value) {
    return value <= 0 ? 0 : static_cast<std::uint64_t>(value);
}

}  // namespace

extern "C" {

// Starts rendering at `rate` samples a second; returns where each quantum is rendered.
VORN_EXPORT("start") float* start(int rate) {
    renderer.emplace(rate);
    return quantum;
}

// Tick `tick` starts at the next sample, unless a sound that follows closely keeps its place.
VORN_EXPORT("anchor") void anchor(double tick) {
    renderer->anchor(whole(tick), vorn::host::worklet_link::lead_ticks);
}

// The pitch becomes `divisor` at the start of tick `tick`. 0 when no more can be held.
VORN_EXPORT("push") int push(double tick, int divisor) {
    return renderer->push(whole(tick), static_cast<std::uint16_t>(divisor)) ? 1 : 0;
}

VORN_EXPORT("render") void render() {
    renderer->render(std::span<float>(quantum, quantum_frames));
}

VORN_EXPORT("next_tick") double next_tick() {
    return static_cast<double>(renderer->next_tick());
}

VORN_EXPORT("at_rest") int at_rest() {
    return renderer->at_rest() ? 1 : 0;
}

VORN_EXPORT("late_changes") double late_changes() {
    return static_cast<double>(renderer->late_changes());
}

VORN_EXPORT("quanta_per_report") int quanta_per_report() {
    return vorn::host::worklet_link::quanta_per_report;
}
}
