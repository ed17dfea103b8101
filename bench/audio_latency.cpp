// Whole-process figures for the audio output: the time from queueing an entry to the end of
// the audio callback that renders its first sample, and the process's CPU use while the
// warble plays. Runs with SDL's disk driver writing to /dev/null unless SDL_AUDIODRIVER is set;
// with "--silent" it measures the silent ticker instead.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "host/audio/audio_output.h"
#include "host/ticker/silent_ticker.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Records when it was last woken; sound waits poll for that.
class LatencyHost : public vorn::host::Host {
  public:
    void present(const vorn::host::Display&) override {}
    void wait_for_key(const vorn::host::Display&, vorn::console::KeyQueue&) override {}
    void sleep(const vorn::host::Display&, std::chrono::microseconds,
               vorn::console::KeyQueue&) override {}
    void wait_for_sound(const vorn::host::Display&, vorn::console::KeyQueue&,
                        const std::function<bool()>&) override {}
    void wake() noexcept override {
        woken_.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
    }
    double seconds_since_midnight() override { return 0; }

    Clock::time_point last_wake() const {
        return Clock::time_point(Clock::duration(woken_.load(std::memory_order_acquire)));
    }

  private:
    std::atomic<Clock::rep> woken_{0};
};

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Polls seldom, so that the waiting adds next to nothing to the CPU figure.
void wait_idle(const vorn::sound::ToneGenerator& generator) {
    while (!generator.idle())
        std::this_thread::sleep_for(20ms);
}

}  // namespace

int main(int argc, char** argv) {
    const bool silent = argc > 1 && std::strcmp(argv[1], "--silent") == 0;
    if (silent) {
        setenv("SDL_AUDIODRIVER", "none", 1);
    } else if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
    LatencyHost host;
    vorn::sound::ToneGenerator generator;
    vorn::host::AudioOptions options;
    options.report = [](std::string_view) {};
    vorn::host::AudioOutput audio(generator, host, options);
    const bool opened = audio.wait_for_device();
    if (silent == opened) {
        std::fprintf(stderr, "audio_latency: could not get the output asked for\n");
        return 1;
    }
    if (opened) {
        std::printf("output: SDL driver %s, %d frames per buffer at %d Hz\n",
                    std::getenv("SDL_AUDIODRIVER"), vorn::host::AudioOutput::buffer_frames,
                    audio.sample_rate());
    } else {
        std::printf("output: silent ticker, %d fast ticks per wake\n",
                    vorn::host::SilentTicker::ticks_per_wake);
    }

    std::mt19937 random(1);
    std::vector<double> latencies_ms;
    for (int trial = 0; trial < 200; ++trial) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        const Clock::time_point queued = Clock::now();
        generator.append({1193, 3, 0});
        while (host.last_wake() < queued)
            std::this_thread::sleep_for(50us);
        latencies_ms.push_back(
            std::chrono::duration<double, std::milli>(host.last_wake() - queued).count());
        wait_idle(generator);
    }
    std::sort(latencies_ms.begin(), latencies_ms.end());
    const auto at = [&](double q) {
        return latencies_ms[static_cast<std::size_t>(q * (latencies_ms.size() - 1))];
    };
    std::printf("entry to rendered first sample: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                at(0.5), at(0.95), latencies_ms.back());

    // The castle gate's warble: 46 tones of 29 fast ticks.
    const double cpu_before = cpu_seconds();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 46; ++i) {
        while (!generator.append({static_cast<std::uint16_t>(1311 + i % 30), 29, 0}))
            std::this_thread::sleep_for(20ms);
    }
    wait_idle(generator);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("warble: %.3f s, process CPU %.2f%% of one core\n", wall,
                100.0 * (cpu_seconds() - cpu_before) / wall);
    return 0;
}
