/*
 * Picks what ticks the tone generator and swaps it during a run. The table below pairs each kind
 * with a test of the host and a function that opens it, and build flags decide which rows exist.
 * TickSides tries the preferred name, then the rows in order, and owns the one side that is open.
 */
#include "host/tick_sides/tick_sides.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#if VORN_AUDIO_DEVICE
#include "host/audio/audio_output.h"
#endif
#if VORN_CLOCK_TICKS
#include "host/ticker/silent_ticker.h"
#endif

namespace vorn::host {

namespace {

// Has no thread: the host's waits tick the generator while this object lives. The destructor takes
// the generator out again, so the waits keep no pointer to it once another side takes over.
class InWaits : public TickSide {
  public:
    InWaits(sound::ToneGenerator& generator, WaitTicks& waits) : waits_(waits) {
        waits_.tick_in_waits(&generator);
    }
    ~InWaits() override { waits_.tick_in_waits(nullptr); }
    InWaits(const InWaits&) = delete;
    InWaits& operator=(const InWaits&) = delete;

  private:
    WaitTicks& waits_;
};

bool keeps_own_time(Host& host) {
    return host.wait_ticks() != nullptr;
}

// With both build flags off no row of the table refers to this.
[[maybe_unused]] bool takes_real_time(Host& host) {
    return !keeps_own_time(host);
}

// The order of the rows is the order of preference, and to_array counts them, so rows can come and
// go with the flags.
const auto kinds = std::to_array<TickSideKind>({
    {"waits", "the host's own time, where its waits keep one", keeps_own_time,
     [](sound::ToneGenerator& generator, Host& host, const Mute*) -> std::unique_ptr<TickSide> {
         return std::make_unique<InWaits>(generator, *host.wait_ticks());
     }},
#if VORN_AUDIO_DEVICE
        {"audio", "the default audio device, and a monotonic clock while it rests", takes_real_time,
         [](sound::ToneGenerator& generator, Host& host,
            const Mute* mute) -> std::unique_ptr<TickSide> {
             AudioOptions options = AudioOptions::from_environment();
             options.mute = mute;
             return std::make_unique<AudioOutput>(generator, host, std::move(options));
         }},
#endif
#if VORN_CLOCK_TICKS
        {"silent", "a monotonic clock, without sound", takes_real_time,
         [](sound::ToneGenerator& generator, Host& host, const Mute*) -> std::unique_ptr<TickSide> {
             return std::make_unique<SilentTicker>(generator, host);
         }},
#endif
});

// The result points into the static table, so it stays valid and two pointers can be compared to
// tell whether the kind is the same.
const TickSideKind* find(std::string_view name) {
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [name](const TickSideKind& kind) { return kind.name == name; });
    return found == kinds.end() ? nullptr : &*found;
}

}  // namespace

std::span<const TickSideKind> tick_side_kinds() {
    return kinds;
}

TickSides::TickSides(sound::ToneGenerator& generator, Host& host, std::string_view preferred,
                     const Mute* mute)
    : generator_(generator), host_(host), preferred_(preferred), mute_(mute) {
    choose_again();
}

void TickSides::choose_again() {
    // With running_ cleared, use() cannot return early for the kind that ran before, so its side
    // is opened anew.
    side_.reset();
    running_ = nullptr;
    if (use(preferred_)) return;
    for (const TickSideKind& kind : kinds)
        if (use(kind.name)) return;
    throw std::runtime_error("no tick side runs with this host");
}

bool TickSides::use(std::string_view name) {
    const TickSideKind* kind = find(name);
    // Refused before side_ is touched, so the present side goes on running.
    if (kind == nullptr || !kind->runs_with(host_)) return false;
    if (kind == running_) return true;
    // Only one side may tick the generator: the old one is gone before the new one starts.
    side_.reset();
    running_ = nullptr;
    side_ = kind->open(generator_, host_, mute_);
    running_ = kind;
    return true;
}

std::unique_ptr<TickSide> open_tick_side(sound::ToneGenerator& generator, Host& host) {
    return std::make_unique<TickSides>(generator, host);
}

}  // namespace vorn::host
