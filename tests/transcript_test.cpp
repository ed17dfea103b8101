// Golden transcripts: a recording in, the screens seen at each question out, compared exactly
// with a stored file. VORN_BLESS=1 rewrites the stored files when a change is intended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/transcript/transcript.h"
#include "tests/text_file.h"

namespace vorn::app {
namespace {

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::write_text;

// The parameter is a transcript's name without its extension; the keys and the stored screens
// share it.
class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, ReplaysExactly) {
    const fs::path dir = VORN_TRANSCRIPTS;
    const fs::path keys = dir / (GetParam() + ".keys");
    const fs::path expected = dir / (GetParam() + ".screens");
    const std::vector<std::string> got =
        play_transcript(host::parse_recording(read_text(keys), keys.string()));
    // Being set is enough, even to an empty value. The skip ends the test here, so a blessed
    // transcript is reported as skipped and not as passed.
    if (std::getenv("VORN_BLESS") != nullptr) {
        write_text(expected, format_steps(got));
        GTEST_SKIP() << "blessed " << expected;
    }
    const auto diverged = divergence(got, parse_steps(read_text(expected)), expected.string());
    // The message is evaluated only when the check fails, so the dereference happens only when
    // there is a text.
    EXPECT_FALSE(diverged) << *diverged;
}

// A replay that differs says where, with both versions of the step or line, the stored file and
// the command that blesses a change.
TEST(TranscriptDivergence, NamesThePlaceTheFileAndTheBlessCommand) {
    const std::string bless =
        "-- if the change is intended, bless it with " + std::string(bless_command) + "\n";
    const std::vector<std::string> stored = {"a\n", "b\n"};
    EXPECT_FALSE(divergence(stored, stored, "x.screens"));
    // A changed step, a replay that ends early and one that runs on: the side that has run out is
    // shown as "(no such step)".
    const struct {
        std::vector<std::string> got;
        std::string says;
    } steps[] = {
        {{"a\n", "c\n"}, "at step 2:\nc\n-- instead of:\nb\n"},
        {{"a\n"}, "at step 2:\n(no such step)\n-- instead of:\nb\n"},
        {{"a\n", "b\n", "d\n"}, "at step 3:\nd\n-- instead of:\n(no such step)\n"},
    };
    for (const auto& c : steps) {
        const auto said = divergence(c.got, stored, "x.screens");
        ASSERT_TRUE(said);
        EXPECT_EQ(*said, "the replay diverges from x.screens " + c.says + bless);
    }

    EXPECT_FALSE(stream_divergence("a\nb\n", "a\nb\n", "x.plain"));
    EXPECT_FALSE(stream_divergence("", "", "x.plain"));
    const struct {
        std::string got;
        std::string says;
    } streams[] = {
        {"a\nc\n", "at line 2:\nc\n-- instead of:\nb\n"},
        {"a\n", "at line 2:\n(no such line)\n-- instead of:\nb\n"},
        {"a\nb\nd", "at line 3:\nd\n(no line end)\n-- instead of:\n(no such line)\n"},
        {"a\nb", "at line 2:\nb\n(no line end)\n-- instead of:\nb\n"},
        {"", "at line 1:\n(no such line)\n-- instead of:\na\n"},
    };
    for (const auto& c : streams) {
        const auto said = stream_divergence(c.got, "a\nb\n", "x.plain");
        ASSERT_TRUE(said) << c.got;
        EXPECT_EQ(*said, "the stream diverges from x.plain " + c.says + bless);
    }
}

// Runs when the tests are registered, before any of them starts, so a new .keys file in the folder
// becomes a test with no change here. Sorting keeps their order steady, since directory_iterator
// promises none.
std::vector<std::string> transcripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VORN_TRANSCRIPTS))
        if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The transcript's name becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores; a file name with a hyphen would be refused.
INSTANTIATE_TEST_SUITE_P(Game, Transcript, testing::ValuesIn(transcripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vorn::app
