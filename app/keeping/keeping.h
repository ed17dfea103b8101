#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/keeping/kept_game.h"
#include "host/recording/recording.h"
#include "host/recording/recording_output.h"

namespace vorn::app {

// What to do with a game kept from an earlier run.
enum class KeptChoice : std::uint8_t { ask, go_on, afresh };

// Offers `question` to the player and returns true to go on with the kept game. May throw
// Shutdown.
using AskToContinue = std::function<bool(const std::string& question)>;

// How this run keeps its game.
struct Keeping {
    // Where the game is written on as it goes; nothing when it is not kept. A write that fails
    // gives up keeping it, with one line on stderr, and never ends the run.
    std::unique_ptr<host::RecordingOutput> output;
    // How much the output holds already.
    std::size_t written = 0;
    // The kept game to play unseen before the player takes over, when it goes on.
    std::optional<host::Recording> go_on;
};

// Looks at what an earlier run left in `kept` and decides, asking where `choice` says to. A game
// that goes on is kept again as its record and what follows; otherwise the record begins anew
// with the header line `header` and `replayed`, the recording played unseen before the player
// takes over, and the game left is kept as the one before. A record that cannot be read, or
// that does not fit the game, is set aside with one line on stderr that begins with `program`.
// Only a game the player has done something in, and that has not come to its end, is offered.
Keeping keep(KeptGame& kept, KeptChoice choice, const AskToContinue& ask, const char* program,
             const std::string& header, const host::Recording* replayed);

}  // namespace vorn::app
