// Golden transcripts: a key script in, the screens seen at each question out, compared exactly
// with a stored file. VORN_BLESS=1 rewrites the stored files when a change is intended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/transcript/transcript.h"

namespace vorn::game {
namespace {

namespace fs = std::filesystem;

class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, ReplaysExactly) {
    const fs::path dir = VORN_TRANSCRIPTS;
    const fs::path script = dir / (GetParam() + ".keys");
    const fs::path expected = dir / (GetParam() + ".screens");
    const std::vector<std::string> got = transcript::play(script);
    if (std::getenv("VORN_BLESS") != nullptr) {
        transcript::save_steps(expected, got);
        GTEST_SKIP() << "blessed " << expected;
    }
    if (const auto difference = transcript::divergence(got, transcript::load_steps(expected)))
        FAIL() << GetParam() << " " << *difference;
}

INSTANTIATE_TEST_SUITE_P(Game, Transcript, testing::ValuesIn(transcript::names(VORN_TRANSCRIPTS)),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vorn::game
