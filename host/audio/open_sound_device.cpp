#include "host/audio/audio_output.h"
#include "host/audio/open_sound.h"

namespace vorn::host {

std::unique_ptr<SoundOutput> open_sound_output(sound::ToneGenerator& generator, Host& host) {
    return std::make_unique<AudioOutput>(generator, host);
}

}  // namespace vorn::host
