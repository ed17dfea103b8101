#include <cstdlib>

#include "host/audio/audio_output.h"
#include "host/audio/open_sound.h"

namespace vorn::host {

std::unique_ptr<SoundOutput> open_sound_output(sound::ToneGenerator& generator, Host& host) {
    AudioOptions options;
    const char* messages = std::getenv("VORN_AUDIO_MESSAGES");
    options.library_messages = messages != nullptr && *messages != '\0';
    return std::make_unique<AudioOutput>(generator, host, std::move(options));
}

}  // namespace vorn::host
