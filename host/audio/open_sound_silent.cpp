#include "host/audio/open_sound.h"
#include "host/ticker/silent_ticker.h"

namespace vorn::host {

// This build has no audio library.
std::unique_ptr<SoundOutput> open_sound_output(sound::ToneGenerator& generator, Host& host,
                                               const Mute&) {
    return std::make_unique<SilentTicker>(generator, host);
}

}  // namespace vorn::host
