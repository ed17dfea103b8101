#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include "base/source_location.h"

#include "sound/text_variables.h"
#include "sound/tone_generator.h"

namespace vorn::sound {

enum class Articulation : std::uint8_t { normal, legato, staccato };
enum class PlayMode : std::uint8_t { foreground, background };

// The music string interpreter's state; what one string sets holds for every later one.
struct MusicSettings {
    int tempo = 120;         // quarter notes per minute, 32..255
    int whole_ticks = 1165;  // fast ticks of a whole note: floor(139825 / tempo)
    int note_length = 4;     // 1..64, 4 is a quarter note
    int octave = 4;          // 0..6
    Articulation articulation = Articulation::normal;
    PlayMode play_mode = PlayMode::foreground;

    friend bool operator==(const MusicSettings&, const MusicSettings&) = default;
};

// Blocks the game thread until `ready()` holds, checking it again whenever the sound state may
// have changed.
using WaitUntil = std::function<void(const std::function<bool()>& ready)>;

// Music strings and single tones, turned into entries of the tone generator's queue. Every
// operation runs on the game thread; its waits go through `wait`. A faulty argument is
// FatalError for the caller's place, with what was queued before it still sounding.
class MusicPlayer {
  public:
    // Outer strings an X command may suspend at once; one more is an error.
    static constexpr int max_nesting = 8;

    // Plays a music string. In foreground mode returns once nothing is queued and the phase
    // being played has at most 10 fast ticks left; in background mode once all is queued.
    void play(std::string_view text, const WaitUntil& wait,
              vorn::SourceLocation where = vorn::SourceLocation::current());
    // Queues `frequency` Hz for `duration` clock ticks (32 fast ticks each) without waiting for
    // it to sound; a zero duration stops the generator instead.
    void tone(std::int16_t frequency, double duration, const WaitUntil& wait,
              vorn::SourceLocation where = vorn::SourceLocation::current());
    // Returns once the generator is idle: everything queued has sounded.
    void finish(const WaitUntil& wait);

    const MusicSettings& settings() const { return settings_; }
    TextVariables& variables() { return variables_; }
    ToneGenerator& generator() { return generator_; }

  private:
    void append(const SoundEntry& entry, const WaitUntil& wait);

    MusicSettings settings_;
    TextVariables variables_;
    ToneGenerator generator_;
};

}  // namespace vorn::sound
