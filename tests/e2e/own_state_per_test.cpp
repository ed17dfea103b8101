// Linked into every program that runs the games under test: each test has a home and a state
// folder of its own.
#include <gtest/gtest.h>

#include <memory>

#include "own_state.h"

namespace vorn::e2e {
namespace {

class OwnStatePerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { state_ = std::make_unique<OwnState>(); }
    void OnTestEnd(const testing::TestInfo&) override { state_.reset(); }

    std::unique_ptr<OwnState> state_;
};

// The listener list owns what is appended to it.
const bool appended = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new OwnStatePerTest);
    return true;
}();

}  // namespace
}  // namespace vorn::e2e
