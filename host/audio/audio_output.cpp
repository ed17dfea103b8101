#include "host/audio/audio_output.h"

#include <SDL.h>

#include <span>

#include "sound/sound_renderer.h"

namespace vorn::host {

struct AudioOutput::Device {
    explicit Device(Host& h) : host(h) {}

    // Runs on SDL's audio thread, only while the device is not paused.
    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        auto& device = *static_cast<Device*>(self);
        const std::span<float> out(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(bytes) / sizeof(float));
        if (device.renderer->render(out)) device.host.wake();
    }

    Host& host;
    // Made once the device has granted its rate, before the device is unpaused.
    std::optional<sound::SoundRenderer> renderer;
    SDL_AudioDeviceID id = 0;
};

AudioOutput::AudioOutput(sound::ToneGenerator& generator, Host& host) {
    // The program's own signal handling stays in place.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        auto device = std::make_unique<Device>(host);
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
            SDL_PauseAudioDevice(device_->id, 0);
            return;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    ticker_.emplace(generator, host);
}

AudioOutput::~AudioOutput() {
    if (device_) {
        SDL_PauseAudioDevice(device_->id, 1);
        SDL_CloseAudioDevice(device_->id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int AudioOutput::sample_rate() const {
    return device_ ? device_->renderer->sample_rate() : 0;
}

}  // namespace vorn::host
