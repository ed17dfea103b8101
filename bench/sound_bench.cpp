// CPU cost of producing sound: the tick step alone, and one second of audio rendered in
// device-sized buffers while the castle gate's warble plays. The "core_percent" counter is the
// share of one core that real-time output of that second takes.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

#include "host/audio/audio_output.h"
#include "sound/sound_renderer.h"

namespace {

using vorn::sound::SoundEntry;
using vorn::sound::ToneGenerator;

constexpr std::array<std::uint16_t, 46> warble_divisors = {
    1314, 1312, 1311, 1311, 1311, 1312, 1314, 1315, 1318, 1321, 1324, 1327, 1330, 1331, 1334, 1337,
    1339, 1340, 1340, 1340, 1340, 1339, 1337, 1334, 1333, 1330, 1327, 1324, 1321, 1318, 1315, 1314,
    1312, 1311, 1311, 1311, 1312, 1312, 1315, 1316, 1319, 1322, 1325, 1328, 1331, 1333};

// Keeps the queue full of warble tones, as the gate's loop does.
struct Warble {
    ToneGenerator generator;
    std::size_t next = 0;
    void refill() {
        while (generator.append({warble_divisors[next % warble_divisors.size()], 29, 0}))
            ++next;
    }
};

void BM_TickStep(benchmark::State& state) {
    Warble warble;
    for (auto _ : state) {
        warble.refill();
        benchmark::DoNotOptimize(warble.generator.tick());
    }
}
BENCHMARK(BM_TickStep);

void BM_RenderOneSecondOfWarble(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    Warble warble;
    vorn::sound::SoundRenderer renderer(warble.generator, rate);
    std::vector<float> buffer(vorn::host::AudioOutput::buffer_frames);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int frames = 0; frames < rate; frames += static_cast<int>(buffer.size())) {
            warble.refill();
            benchmark::DoNotOptimize(renderer.render(buffer));
            benchmark::ClobberMemory();
        }
    }
    // Time per second of sound, as a percentage of real time.
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["core_percent"] =
        100.0 * spent.count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderOneSecondOfWarble)->Arg(44100)->Arg(48000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
