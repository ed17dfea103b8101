#pragma once

#include <stdlib.h>

#include <filesystem>
#include <utility>

#include "tests/temp_dir.h"

namespace vorn::e2e {

// A home folder and XDG folders of their own for every program started while it lives, so that
// no run reads or writes a player's files (a kept game among them) and runs beside each other
// never share one.
class PrivateHome {
  public:
    PrivateHome() : home_("vorn-home") {
        setenv("HOME", home_.path().c_str(), 1);
        const std::pair<const char*, const char*> folders[] = {
            {"XDG_CONFIG_HOME", ".config"},
            {"XDG_DATA_HOME", ".local/share"},
            {"XDG_STATE_HOME", ".local/state"},
            {"XDG_CACHE_HOME", ".cache"},
        };
        for (const auto& [name, folder] : folders) {
            std::filesystem::create_directories(home_ / folder);
            setenv(name, (home_ / folder).c_str(), 1);
        }
    }

    // Where the programs keep their state, a kept game among it.
    std::filesystem::path state_folder() const { return home_ / ".local/state/vorn"; }

  private:
    testing_support::TempDir home_;
};

}  // namespace vorn::e2e
