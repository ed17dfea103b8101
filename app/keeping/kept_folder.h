#pragma once

#include <filesystem>
#include <memory>

#include "app/keeping/kept_game.h"

namespace vorn::app {

// The kept game in the state folder: game.keys, game.keys.1 and game.keys.bad, each for its owner
// only. One program at a time keeps its game there: the folder's lock (game.lock) is held for as
// long as this lives.
class KeptFolder : public KeptGame {
  public:
    // Nothing when there is no state folder, or another program holds its lock.
    static std::unique_ptr<KeptFolder> open();
    ~KeptFolder() override;
    KeptFolder(const KeptFolder&) = delete;
    KeptFolder& operator=(const KeptFolder&) = delete;

    std::optional<Left> left() const override;
    void set_aside() override;
    std::unique_ptr<host::RecordingOutput> begin(std::string_view first, bool keep_old) override;
    void finished() override;
    std::string name() const override { return record_.string(); }
    std::string set_aside_name() const override { return "game.keys.bad"; }

  private:
    KeptFolder(std::filesystem::path record, int lock) : record_(std::move(record)), lock_(lock) {}

    std::filesystem::path record_;
    int lock_;
};

}  // namespace vorn::app
