#pragma once

#include <memory>

#include "host/interface/host.h"
#include "host/interface/mute.h"
#include "host/interface/sound_output.h"
#include "sound/tone_generator.h"

namespace vorn::host {

// The sound output of the programs: the default audio device where the build has one and it
// opens, otherwise a silent ticker that keeps the sound's timing. What the audio library writes
// while it looks for a device is kept out of sight unless VORN_AUDIO_MESSAGES is set and not
// empty; where no device opens, one line on standard error says so. The sound is silent while
// `mute` is on.
std::unique_ptr<SoundOutput> open_sound_output(sound::ToneGenerator& generator, Host& host,
                                               const Mute& mute);

}  // namespace vorn::host
