#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vorn::e2e {

// A home and a state folder of its own for the programs run while it lives, so that no game
// kept by an earlier run is offered to them and the player's own are never touched.
class OwnState {
  public:
    OwnState() {
        char pattern[] = "/tmp/vorn-home-XXXXXX";
        if (mkdtemp(pattern) != nullptr) home_ = pattern;
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_STATE_HOME", (home_ / "state").c_str(), 1);
    }
    ~OwnState() {
        std::error_code ignored;
        if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
    }
    OwnState(const OwnState&) = delete;
    OwnState& operator=(const OwnState&) = delete;

    const std::filesystem::path& home() const { return home_; }
    // Where the programs keep a game.
    std::filesystem::path folder() const { return home_ / "state" / "vorn"; }

  private:
    std::filesystem::path home_;
};

}  // namespace vorn::e2e
