// What the audio library says while the game looks for a sound device stays out of sight: at
// most one line of the game's own when it plays without sound, none where the player chose
// silence, and all of the library's messages when VORN_AUDIO_MESSAGES asks for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "terminal_game.h"

namespace vorn::e2e {
namespace {

// Runs the game at 80x25 with `environment` until its first question, ends it with Ctrl-C and
// returns what it wrote to standard error.
std::string errors_of_a_run(const fs::path& dir, const std::string& environment) {
    const std::string errors = (dir / "errors").string();
    const std::string status = (dir / "status").string();
    fs::remove(errors);
    fs::remove(status);
    TmuxSession game(
        "bash -c " + TmuxSession::quote("trap : INT; env -u SDL_AUDIODRIVER " + environment +
                                        " LANG=C.UTF-8 " + VORN_BINARY + " 2> " + errors +
                                        "; echo $? > " + status + "; exec sleep 600"),
        80, 25);
    EXPECT_TRUE(game.wait_for_text("Would You Like Color??")) << game.screen();
    game.send("C-c");
    EXPECT_TRUE(game.wait_for([&](const std::string&) { return read_text(status) == "130\n"; }));
    return read_text(errors);
}

std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(TerminalGame, AudioLibraryMessagesStayOutOfSight) {
    const std::string plain = errors_of_a_run(dir_.path(), "");
    // Where this machine has a sound device, nothing is said at all.
    ASSERT_LE(line_count(plain), 1u) << plain;
    if (line_count(plain) == 1) {
        EXPECT_EQ(plain.rfind("vorn: playing without sound: ", 0), 0u) << plain;
        // The same run asking for the library's messages shows them before that line.
        const std::string shown = errors_of_a_run(dir_.path(), "VORN_AUDIO_MESSAGES=1");
        EXPECT_GT(line_count(shown), 1u) << shown;
    }
    EXPECT_EQ(errors_of_a_run(dir_.path(), "SDL_AUDIODRIVER=dummy"), "");
}

}  // namespace
}  // namespace vorn::e2e
