#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/keeping/kept_game.h"
#include "host/recording/record_sink.h"
#include "host/recording/recording.h"

namespace vorn::app {

// What to do with a game kept from an earlier run.
enum class KeptChoice : std::uint8_t { ask, go_on, afresh };

// Offers `question` to the player and returns true to go on with the kept game. May throw
// Shutdown.
using AskToContinue = std::function<bool(const std::string& question)>;

// How this run keeps its game.
struct Keeping {
    // Where the game is written as it goes; nothing when it is not kept.
    std::unique_ptr<host::RecordSink> sink;
    // The kept game to play unseen before the player takes over, when it goes on.
    std::optional<host::Recording> go_on;
};

// Looks at what an earlier run left in `kept` and decides, asking where `choice` says to: a game
// to go on with is written on after its record; otherwise a new record begins, with the header
// line `header` and the recording `replayed` (played unseen before the player takes over), and
// the game left is kept as the one before it. A record that does not fit the game is set aside
// with one line on stderr that begins with `program`. Only a game the player has done something
// in, and that has not come to its end, is offered.
Keeping keep(KeptGame& kept, KeptChoice choice, const AskToContinue& ask, const char* program,
             const std::string& header, const std::string* replayed);

}  // namespace vorn::app
