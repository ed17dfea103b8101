// The main of the end-to-end tests. Every program a test starts finds a home folder and XDG
// folders of that test's own, so that no run reads or writes a player's files and runs beside
// each other never share one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

class PrivateHome : public testing::Environment {
  public:
    void SetUp() override {
        home_.emplace("vorn-home");
        setenv("HOME", home_->path().c_str(), 1);
        const std::pair<const char*, const char*> folders[] = {
            {"XDG_CONFIG_HOME", ".config"},
            {"XDG_DATA_HOME", ".local/share"},
            {"XDG_STATE_HOME", ".local/state"},
            {"XDG_CACHE_HOME", ".cache"},
        };
        for (const auto& [name, folder] : folders) {
            fs::create_directories(*home_ / folder);
            setenv(name, (*home_ / folder).c_str(), 1);
        }
    }
    void TearDown() override { home_.reset(); }

  private:
    std::optional<vorn::e2e::TempDir> home_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The framework owns the environments it is given.
    testing::AddGlobalTestEnvironment(new PrivateHome);
    return RUN_ALL_TESTS();
}
