#pragma once

#include <cstddef>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/recording/record_sink.h"

namespace vorn::app {

// Where the game a person plays is kept as a recording while it is played, so that the next
// start can go on with it: the record left by an earlier run, the one kept before it was
// replaced by a new game, and one set aside because it did not fit the game.
class KeptGame {
  public:
    virtual ~KeptGame() = default;

    // The record that an earlier run left, up to the end of its last whole line, and when it
    // was last written.
    struct Record {
        std::string text;
        std::time_t written = 0;
    };
    virtual std::optional<Record> left() const = 0;

    // Sets the record left aside: it does not fit the game.
    virtual void set_aside() = 0;
    // Begins a new record with `first` in it, in place of the one left, which is kept as the one
    // before when `keep_old`. Nothing when it cannot be written.
    virtual std::unique_ptr<host::RecordSink> begin(std::string_view first, bool keep_old) = 0;
    // Goes on with the record left: its first `whole` bytes, then what is written after them.
    // Nothing when it cannot be written.
    virtual std::unique_ptr<host::RecordSink> go_on(std::size_t whole) = 0;
    // The game came to its own end: nothing is left to continue.
    virtual void finished() = 0;

    // Where the record left is, for messages.
    virtual std::string name() const = 0;
    // What the record set aside is called, for messages.
    virtual std::string set_aside_name() const = 0;
};

}  // namespace vorn::app
