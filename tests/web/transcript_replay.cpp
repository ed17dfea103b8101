// Replays every golden transcript in a folder and compares it with its stored screens: the
// game built for the web must play as the native one does.
//
//   vorn_transcripts DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/transcript/transcript.h"
#include "host/recording/recording.h"
#include "tests/text_file.h"

using vorn::testing_support::read_text;

// Exits with 2 on wrong usage, 1 when a transcript differs and 0 when all agree.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn_transcripts DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
    // directory_iterator gives no fixed order; sorting makes the output of two runs comparable.
    std::sort(names.begin(), names.end());
    int passed = 0;
    int failed = 0;
    for (const std::string& name : names) {
        const std::filesystem::path keys = dir / (name + ".keys");
        const auto got =
            vorn::app::play_transcript(vorn::host::parse_recording(read_text(keys), keys.string()));
        // This path is also passed to divergence(), which names it in its message.
        const std::filesystem::path stored = dir / (name + ".screens");
        const auto want = vorn::app::parse_steps(read_text(stored));
        if (const auto diverged = vorn::app::divergence(got, want, stored.string())) {
            // No line end is added after the text: a divergence already closes with the line that
            // tells how to bless it.
            std::printf("FAILED %s: %s", name.c_str(), diverged->c_str());
            ++failed;
        } else {
            std::printf("ok %s, %zu steps\n", name.c_str(), got.size());
            ++passed;
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    // A folder without transcripts counts as a failure, so a wrong path cannot pass for a good
    // run.
    return failed == 0 && passed > 0 ? 0 : 1;
}
