#include "host/audio/audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "sound/music_player.h"
#include "tests/thread_host.h"

namespace vorn::sound {
namespace {

TEST(AudioOutput, DrivesMusicThroughTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ThreadHost host;
    MusicPlayer music;
    host::AudioOutput audio(music.generator(), host);
    if (!audio.has_device()) GTEST_SKIP() << "SDL has no dummy audio driver";
    EXPECT_GT(audio.sample_rate(), 0);
    music.play("t255 l64 ms cdefgab", host.waiter());
    music.finish(host.waiter());
    EXPECT_TRUE(music.generator().idle());
}

}  // namespace
}  // namespace vorn::sound
