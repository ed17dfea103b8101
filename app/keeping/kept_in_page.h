#pragma once

#include <memory>

#include "app/keeping/kept_game.h"

namespace vorn::app {

// The kept game in the web page's storage: the record, the one before it and the one set aside.
// A write that the storage refuses (it is full, or the player cleared it) gives up keeping the
// game, with one line on stderr, and the game goes on.
class KeptInPage : public KeptGame {
  public:
    // Nothing when another page of the site keeps its game, or the page has no storage.
    static std::unique_ptr<KeptInPage> open();

    std::optional<Record> left() const override;
    void set_aside() override;
    std::unique_ptr<host::RecordSink> begin(std::string_view first, bool keep_old) override;
    std::unique_ptr<host::RecordSink> go_on(std::size_t whole) override;
    void finished() override;
    std::string name() const override { return "the page's game"; }
    std::string set_aside_name() const override { return "vorn.game.keys.bad"; }

  private:
    KeptInPage() = default;
};

}  // namespace vorn::app
