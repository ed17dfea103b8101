#pragma once

#include <cstdint>
#include <vector>

#include "game/game.h"
#include "host/headless/headless_host.h"

namespace vorn::game {

// A game on the headless host whose virtual time drives the sound tick; every entry the tone
// generator takes is recorded with the number of the tick that took it.
struct HeadlessGame {
    struct Taken {
        std::uint64_t tick;
        sound::SoundEntry entry;
    };

    host::HeadlessHost host;
    Game game{host};
    std::vector<Taken> taken;

    HeadlessGame() {
        host.set_sound_tick([this] {
            sound::ToneGenerator& generator = game.music.generator();
            if (generator.tick() == sound::TickEvent::entry)
                taken.push_back({host.sound_ticks() + 1, generator.current()});
        });
    }

    std::uint64_t now() const { return host.sound_ticks(); }
};

}  // namespace vorn::game
