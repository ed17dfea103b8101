#pragma once

#include <optional>

#include "game/scene_id.h"
#include "host/recording/recording.h"

namespace vorn::app {

// Plays `recording` unseen on virtual time, as continuing it would, up to the first wait for a
// key after it, and returns the place where the game then stands; nothing when the game comes to
// its own end first. Throws RecordingError, with the place where they part, when the recording
// does not fit the game.
std::optional<game::Place> survey_record(const host::Recording& recording);

}  // namespace vorn::app
