#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/recording/recording.h"
#include "host/recording/recording_output.h"

namespace vorn::app {

// Where the game a person plays is kept as a recording while it is played, so that the next
// start can go on with it: the record left by an earlier run, the one kept before a new game
// replaced it, and one set aside because it did not fit the game.
class KeptGame {
  public:
    virtual ~KeptGame() = default;

    // The record that an earlier run left, read up to its last whole line (a line cut off while
    // it was written is no part of it), and when it was last written.
    struct Left {
        host::Recording recording;
        std::time_t written = 0;
    };
    // Nothing when there is none. Throws RecordingError, or RecordingFileError, for a record that
    // cannot be read as a recording.
    virtual std::optional<Left> left() const = 0;

    // Sets the record left aside: it does not fit the game.
    virtual void set_aside() = 0;
    // Begins the record anew with `first` in it, in place of the one left, which is kept as the
    // one before when `keep_old`. Nothing when it cannot be written.
    virtual std::unique_ptr<host::RecordingOutput> begin(std::string_view first, bool keep_old) = 0;
    // The game came to its own end: nothing is left to continue.
    virtual void finished() = 0;

    // Where the record is, for messages.
    virtual std::string name() const = 0;
    // What the record set aside is called, for messages.
    virtual std::string set_aside_name() const = 0;
};

}  // namespace vorn::app
