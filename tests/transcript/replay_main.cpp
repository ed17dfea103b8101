// Replays every golden transcript in a folder and compares it with its stored screens: the
// same game, built for another platform, must play the same.
//
//   vorn_transcripts DIR
#include <cstdio>
#include <filesystem>

#include "tests/transcript/transcript.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn_transcripts DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    int passed = 0;
    int failed = 0;
    for (const std::string& name : vorn::transcript::names(dir)) {
        const auto got = vorn::transcript::play(dir / (name + ".keys"));
        const auto want = vorn::transcript::load_steps(dir / (name + ".screens"));
        if (const auto difference = vorn::transcript::divergence(got, want)) {
            std::printf("FAILED %s: %s\n", name.c_str(), difference->c_str());
            ++failed;
        } else {
            std::printf("ok %s, %zu steps\n", name.c_str(), got.size());
            ++passed;
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}
