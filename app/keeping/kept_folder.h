#pragma once

#include <filesystem>
#include <memory>

#include "app/keeping/kept_game.h"

namespace vorn::app {

// The kept game in a folder: game.keys, game.keys.1 and game.keys.bad, each for its owner only.
// One program at a time keeps its game there: the folder's lock (game.lock) is held for as long
// as this lives. A write that fails gives up keeping the game, with one line on stderr that
// begins with `program`, and the game goes on.
class KeptFolder : public KeptGame {
  public:
    // Nothing when another program holds the folder's lock, or it cannot be made.
    static std::unique_ptr<KeptFolder> open(const std::filesystem::path& folder,
                                            const char* program);
    ~KeptFolder() override;
    KeptFolder(const KeptFolder&) = delete;
    KeptFolder& operator=(const KeptFolder&) = delete;

    std::optional<Record> left() const override;
    void set_aside() override;
    std::unique_ptr<host::RecordSink> begin(std::string_view first, bool keep_old) override;
    std::unique_ptr<host::RecordSink> go_on(std::size_t whole) override;
    void finished() override;
    std::string name() const override { return record_.string(); }
    std::string set_aside_name() const override { return "game.keys.bad"; }

  private:
    KeptFolder(std::filesystem::path record, int lock, const char* program)
        : record_(std::move(record)), lock_(lock), program_(program) {}

    std::filesystem::path record_;
    int lock_;
    const char* program_;
};

}  // namespace vorn::app
