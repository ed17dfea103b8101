#pragma once

#include <memory>

#include "app/keeping/kept_game.h"

namespace vorn::app {

// The kept game in the web page's storage: the record, the one before it and the one set aside.
class KeptInPage : public KeptGame {
  public:
    // Nothing when another page of the site keeps its game, or the page has no storage.
    static std::unique_ptr<KeptInPage> open();

    std::optional<Left> left() const override;
    void set_aside() override;
    std::unique_ptr<host::RecordingOutput> begin(std::string_view first, bool keep_old) override;
    void finished() override;
    std::string name() const override { return "the page's storage"; }
    std::string set_aside_name() const override { return "vorn.game.keys.bad"; }

  private:
    KeptInPage() = default;
};

}  // namespace vorn::app
