// Golden transcripts: a recording in, the screens seen at each question out, compared exactly
// with a stored file. VORN_BLESS=1 rewrites the stored files when a change is intended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/transcript/transcript.h"

namespace vorn::app {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, ReplaysExactly) {
    const fs::path dir = VORN_TRANSCRIPTS;
    const fs::path keys = dir / (GetParam() + ".keys");
    const fs::path expected = dir / (GetParam() + ".screens");
    const std::vector<std::string> got =
        play_transcript(host::parse_recording(read_text(keys), keys.string()));
    if (std::getenv("VORN_BLESS") != nullptr) {
        std::ofstream(expected, std::ios::binary) << format_steps(got);
        GTEST_SKIP() << "blessed " << expected;
    }
    const std::vector<std::string> want = parse_steps(read_text(expected));
    const auto step = first_difference(got, want);
    ASSERT_FALSE(step) << GetParam() << " diverges at step " << *step << ":\n"
                       << (*step <= got.size() ? got[*step - 1] : "(no such step)")
                       << "instead of\n"
                       << (*step <= want.size() ? want[*step - 1] : "(no such step)");
}

std::vector<std::string> transcripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VORN_TRANSCRIPTS))
        if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Game, Transcript, testing::ValuesIn(transcripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vorn::app
