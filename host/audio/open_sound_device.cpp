#include <cstdlib>
#include <string_view>

#include "host/audio/audio_output.h"
#include "host/audio/open_sound.h"

namespace vorn::host {

std::unique_ptr<SoundOutput> open_sound_output(sound::ToneGenerator& generator, Host& host,
                                               const Mute& mute) {
    AudioOptions options;
    options.mute = &mute;
    const char* messages = std::getenv("VORN_AUDIO_MESSAGES");
    options.library_messages = messages != nullptr && *messages != '\0';
    // SDL's disk driver records to a file that each opening starts afresh: a recording is kept
    // whole, silences included.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver != nullptr && std::string_view(driver) == "disk") options.rest_after.reset();
    return std::make_unique<AudioOutput>(generator, host, std::move(options));
}

}  // namespace vorn::host
