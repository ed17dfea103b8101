#pragma once

#include <memory>
#include <optional>

#include "host/audio/silent_ticker.h"
#include "host/host.h"
#include "host/sound_output.h"
#include "sound/tone_generator.h"

namespace vorn::host {

// The tone generator made audible through SDL2 audio. Where no audio device can be opened, a
// SilentTicker keeps the sound's timing instead. The generator and the host must outlive this
// object; while it lives, the tick side of the generator belongs to it.
class AudioOutput : public SoundOutput {
  public:
    static constexpr int requested_rate = 48000;
    // Frames per callback: about 10.7 ms at 48 kHz.
    static constexpr int buffer_frames = 512;

    AudioOutput(sound::ToneGenerator& generator, Host& host);
    // Pauses the device, then closes it.
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool has_device() const { return device_ != nullptr; }
    // The device's rate, 0 without a device.
    int sample_rate() const;

  private:
    struct Device;
    std::unique_ptr<Device> device_;
    std::optional<SilentTicker> ticker_;
};

}  // namespace vorn::host
