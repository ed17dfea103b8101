#include "host/audio/audio_output.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <span>
#include <thread>

#include "sound/sound_renderer.h"

namespace vorn::host {

// While the generator is dormant the device is paused, so that no audio thread wakes up while
// the player thinks. The callback cannot pause its own device, so it tells a resting thread,
// which pauses it once the generator is still dormant; the game thread resumes it whenever it
// starts the generator. `lock` orders the two, so no start is lost to a late pause.
struct AudioOutput::Device : sound::TickWaker {
    Device(sound::ToneGenerator& g, Host& h) : generator(g), host(h) {}

    // Runs on SDL's audio thread, only while the device is not paused.
    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        auto& device = *static_cast<Device*>(self);
        const std::span<float> out(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(bytes) / sizeof(float));
        if (device.renderer->render(out)) device.host.wake();
        if (device.generator.dormant() && !device.rest_asked.exchange(true))
            device.rest_asked.notify_one();
    }

    void wake_ticks() noexcept override {
        const std::lock_guard guard(lock);
        if (paused) {
            paused = false;
            SDL_PauseAudioDevice(id, 0);
        }
    }

    // The stop is looked at before every wait: the flag that wakes this thread is cleared below,
    // and may hide a stop asked for meanwhile.
    void rest(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            rest_asked.wait(false);
            if (stop.stop_requested()) return;
            const std::lock_guard guard(lock);
            rest_asked = false;
            if (!paused && generator.dormant()) {
                paused = true;
                SDL_PauseAudioDevice(id, 1);
            }
        }
    }

    sound::ToneGenerator& generator;
    Host& host;
    // Made once the device has granted its rate, before the device is unpaused.
    std::optional<sound::SoundRenderer> renderer;
    SDL_AudioDeviceID id = 0;
    std::mutex lock;
    bool paused = true;
    std::atomic<bool> rest_asked{false};
    std::jthread rester;
};

AudioOutput::AudioOutput(sound::ToneGenerator& generator, Host& host) {
    // The program's own signal handling stays in place.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        auto device = std::make_unique<Device>(generator, host);
        SDL_AudioSpec wanted{};
        wanted.freq = requested_rate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = buffer_frames;
        wanted.callback = Device::fill;
        wanted.userdata = device.get();
        SDL_AudioSpec granted{};
        // A device opens paused.
        device->id =
            SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device->id != 0) {
            device->renderer.emplace(generator, granted.freq);
            device_ = std::move(device);
            device_->rester = std::jthread(
                [device = device_.get()](std::stop_token stop) { device->rest(stop); });
            generator.set_tick_waker(device_.get());
            return;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    ticker_.emplace(generator, host);
}

AudioOutput::~AudioOutput() {
    if (device_) {
        device_->generator.set_tick_waker(nullptr);
        device_->rester.request_stop();
        device_->rest_asked = true;
        device_->rest_asked.notify_one();
        device_->rester.join();
        SDL_PauseAudioDevice(device_->id, 1);
        SDL_CloseAudioDevice(device_->id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int AudioOutput::sample_rate() const {
    return device_ ? device_->renderer->sample_rate() : 0;
}

}  // namespace vorn::host
