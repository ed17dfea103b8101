// The main of the end-to-end tests. Every program a test starts finds a home folder and XDG
// folders of that test's own (see private_home.h).
#include <gtest/gtest.h>

#include <optional>

#include "private_home.h"

namespace {

class PrivateHomes : public testing::Environment {
  public:
    void SetUp() override { home_.emplace(); }
    void TearDown() override { home_.reset(); }

  private:
    std::optional<vorn::e2e::PrivateHome> home_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The framework owns the environments it is given.
    testing::AddGlobalTestEnvironment(new PrivateHomes);
    return RUN_ALL_TESTS();
}
