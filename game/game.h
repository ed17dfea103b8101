#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "base/source_location.h"
#include "console/key_queue.h"
#include "console/text_screen.h"
#include "game/game_state.h"
#include "game/random_generator.h"
#include "host/interface/host.h"
#include "pictures/graphics_screen.h"
#include "sound/music_player.h"

namespace vorn::game {

// Everything one run of the game owns, and the host it runs on.
struct Game {
    explicit Game(host::Host& h) : host(h) {}

    host::Host& host;
    console::TextScreen screen;
    pictures::GraphicsScreen graphics{screen};
    console::KeyQueue keys;
    GameState state;
    RandomGenerator random;
    sound::MusicPlayer music;

    host::Display display() const {
        return host::Display{screen, graphics.mode() == 1 ? &graphics : nullptr};
    }
};

// The length of one count of pause().
constexpr std::chrono::microseconds pause_count{150};

// Asks a question at the cursor and stores the answer in `state.answer`.
void ask(Game& game, std::string_view prompt);
// locate, then ask.
void ask_at(Game& game, int row, int column, std::string_view prompt,
            vorn::SourceLocation where = vorn::SourceLocation::current());
// An empty delay of `counts` counts.
void pause(Game& game, int counts);
// A whole number from 1 to n, each equally likely.
int roll_die(Game& game, int n);
// locate, print_text, end_line.
void print_at(Game& game, int row, int column, std::string_view text,
              vorn::SourceLocation where = vorn::SourceLocation::current());
// The text rising from row 25 to row 1 at `column`, one pause(500) per row.
void rising_line(Game& game, std::string_view text, int column);
// clear, then `text` at (row, column) and end_line.
void not_understood(Game& game, std::string_view text, int row, int column);
// Queues one tone of `frequency` Hz for `duration` clock ticks; waits only for room in the queue.
void tone(Game& game, std::int16_t frequency, double duration,
          vorn::SourceLocation where = vorn::SourceLocation::current());
// Plays a music string; in the foreground, returns when the tune has all but finished.
void play_music(Game& game, std::string_view text,
                vorn::SourceLocation where = vorn::SourceLocation::current());
// Waits until everything queued has sounded.
void finish_sound(Game& game);

}  // namespace vorn::game
