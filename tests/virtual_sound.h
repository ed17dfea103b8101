#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "sound/music_player.h"

namespace vorn::sound {

// A MusicPlayer whose waits run the tick step at once, one virtual fast tick at a time, and
// that records each entry as the generator takes it.
struct VirtualSound {
    struct Taken {
        std::uint64_t tick;
        SoundEntry entry;
    };

    MusicPlayer music;
    std::uint64_t ticks = 0;
    std::vector<Taken> taken;
    WaitUntil wait = [this](const std::function<bool()>& ready) {
        while (!ready())
            step();
    };

    void step() {
        if (++ticks > 100'000'000) throw std::logic_error("sound never settles");
        if (music.generator().tick() == TickEvent::entry)
            taken.push_back({ticks, music.generator().current()});
    }

    // Runs the ticks until everything queued has sounded; returns all entries taken so far.
    std::vector<SoundEntry> drain() {
        music.finish(wait);
        std::vector<SoundEntry> entries;
        for (const Taken& t : taken)
            entries.push_back(t.entry);
        return entries;
    }

    std::vector<SoundEntry> play(std::string_view text) {
        music.play(text, wait);
        return drain();
    }
};

}  // namespace vorn::sound
