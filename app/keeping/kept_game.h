#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/recording/record_sink.h"

namespace vorn::app {

// The game a person plays, kept as a recording in the state folder while it is played
// (game.keys), so that the next start can go on with it. One program at a time keeps its game
// there: the folder's lock (game.lock) is held for as long as this lives.
class KeptGame {
  public:
    // The kept game in `folder`; nothing when another program holds its lock, or there is none.
    static std::optional<KeptGame> open(const std::filesystem::path& folder);

    KeptGame(KeptGame&& other) noexcept;
    KeptGame& operator=(KeptGame&& other) noexcept;
    ~KeptGame();

    // The record that an earlier run left, up to the end of its last whole line, and when it
    // was last written.
    struct Record {
        std::string text;
        std::time_t written = 0;
    };
    std::optional<Record> left() const;

    // Sets the record left aside as game.keys.bad.
    void set_aside();
    // Begins a new record with `first` in it, in place of the one left, which is kept as
    // game.keys.1 when `keep_old`.
    std::unique_ptr<host::RecordSink> begin(std::string_view first, bool keep_old);
    // Goes on with the record left: cut to its first `whole` bytes, then written on after them.
    std::unique_ptr<host::RecordSink> go_on(std::size_t whole);

    const std::filesystem::path& record() const { return record_; }

  private:
    KeptGame(std::filesystem::path record, int lock) : record_(std::move(record)), lock_(lock) {}

    std::filesystem::path record_;
    int lock_;
};

}  // namespace vorn::app
