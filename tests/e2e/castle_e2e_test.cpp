#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/sample_analysis.h"
#include "tests/temp_dir.h"
#include "tests/text_file.h"
#include "tests/warble_pitches.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using testing_support::warble_pitches;

constexpr double rate = 48000.0;
constexpr double samples_per_tick = 2048.0 * rate / 1193182.0;
// The warble's 46 tones of 29 ticks each.
constexpr double warble_length = 1334 * samples_per_tick;

// The built vorn in an 80x25 tmux pane, with SDL writing its audio to a file. A shell around it,
// deaf to Ctrl-C itself, writes the exit status to a file too.
class CastleRun {
  public:
    explicit CastleRun(const std::filesystem::path& dir, const std::string& arguments = "")
        : status_(dir / "status"),
          session_(
              "bash -c " + e2e::TmuxSession::quote(
                               "trap \"\" INT; SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                               (dir / "audio.raw").string() + " LANG=C.UTF-8 " + VORN_BINARY + " " +
                               arguments + "; echo $? > " + status_.string() + "; exec sleep 600"),
              80, 25) {}

    const e2e::TmuxSession& tmux() const { return session_; }
    // The exit status once the program has ended, or -1 if it does not end in time.
    int wait_for_exit() const {
        for (auto until = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(20ms)) {
            std::ifstream in(status_);
            int status = -1;
            if (in >> status) return status;
        }
        return -1;
    }

  private:
    std::filesystem::path status_;
    e2e::TmuxSession session_;
};

// From the start of the program through the castle gate's first question, until the second
// one shows while the warble plays.
void walk_into_the_warble(const e2e::TmuxSession& game) {
    EXPECT_EQ(game.format("pane_width") + "x" + game.format("pane_height"), "80x25");
    ASSERT_TRUE(game.wait_for_text("Would You Like Color?")) << game.screen();
    game.type_line("N");
    ASSERT_TRUE(game.wait_for_text("Would You Like To See The Credits?")) << game.screen();
    game.type_line("N");
    ASSERT_TRUE(game.wait_for_text("Then On With The Game We Go.")) << game.screen();
    game.type_line("n");
    ASSERT_TRUE(game.wait_for_text("you are at")) << game.screen();
    game.send("eess", true);
    ASSERT_TRUE(game.wait_for_text("You have come up to an old looking castle.")) << game.screen();
    game.send("Enter");
    ASSERT_TRUE(game.wait_for_text("(S)tay or (G)o back.?")) << game.screen();
}

// From the warble's question back to the map, and out: quitting at once, so that the end of the
// program waits for the rest of the warble.
void go_back_and_quit(const e2e::TmuxSession& game) {
    game.type_line("g");
    ASSERT_TRUE(game.wait_for_text("you are at")) << game.screen();
    game.send("Q", true);
    ASSERT_TRUE(game.wait_for_text("Are You Sure You Want To Quit.")) << game.screen();
    game.type_line("y");
}

// Where the recorded sound begins, and the last sample above half the level.
struct Span {
    std::size_t first = 0;
    std::size_t last_loud = 0;
};
Span sound_span(const std::vector<float>& samples) {
    Span span;
    while (span.first < samples.size() && std::abs(samples[span.first]) < 1e-4f)
        ++span.first;
    for (std::size_t i = span.first; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 0.09f) span.last_loud = i;
    return span;
}

TEST(TerminalEndToEnd, CastleGateWarbleSoundsAtItsPitchesAndLengths) {
    if (!e2e::have_tmux()) GTEST_SKIP() << "tmux is missing";
    const testing_support::TempDir dir;
    {
        const CastleRun run(dir.path());
        const e2e::TmuxSession& game = run.tmux();
        walk_into_the_warble(game);
        if (HasFatalFailure()) return;
        go_back_and_quit(game);
        if (HasFatalFailure()) return;
        EXPECT_EQ(run.wait_for_exit(), 0);
    }
    const std::vector<float> samples = sound::read_samples(dir.path() / "audio.raw");
    const auto [first, last_loud] = sound_span(samples);
    ASSERT_GT(samples.size(), first + static_cast<std::size_t>(warble_length))
        << "no warble recorded";
    for (std::size_t i = 0; i < warble_pitches.size(); ++i) {
        const double from =
            static_cast<double>(first) + (static_cast<double>(i) + 0.1) * 29 * samples_per_tick;
        const auto stretch = std::span<const float>(samples).subspan(
            static_cast<std::size_t>(from), static_cast<std::size_t>(0.8 * 29 * samples_per_tick));
        const double expected = 1193182.0 / (1193182 / warble_pitches[i]);
        EXPECT_NEAR(sound::measured_pitch(stretch, rate), expected, 0.15) << "tone " << i;
    }
    // Sound from its first sample to the end of the 46th tone, then only the half-millisecond
    // fade and silence.
    EXPECT_NEAR(static_cast<double>(last_loud - first), warble_length, 24.0);
}

// F2 switches the sound off and on at once, even while a tune plays; the sound keeps its time
// meanwhile, and the game never sees the key.
TEST(TerminalEndToEnd, TheMuteKeySilencesTheWarbleAndNeverReachesTheGame) {
    if (!e2e::have_tmux()) GTEST_SKIP() << "tmux is missing";
    const testing_support::TempDir dir;
    {
        const CastleRun run(dir.path(), "--record " + (dir.path() / "game.keys").string());
        const e2e::TmuxSession& game = run.tmux();
        ASSERT_TRUE(game.wait_for_text("Would You Like Color?")) << game.screen();
        game.send("F2");
        walk_into_the_warble(game);
        if (HasFatalFailure()) return;
        std::this_thread::sleep_for(300ms);
        game.send("F2");
        go_back_and_quit(game);
        if (HasFatalFailure()) return;
        EXPECT_EQ(run.wait_for_exit(), 0);
    }
    // Silence through the warble's first tones, until the key; from there the rest of the
    // warble: less than the whole of it.
    const std::vector<float> samples = sound::read_samples(dir.path() / "audio.raw");
    const auto [first, last_loud] = sound_span(samples);
    ASSERT_GT(last_loud, first) << "the warble was not heard again";
    EXPECT_LT(static_cast<double>(last_loud - first), 0.95 * warble_length) << "nothing was muted";
    EXPECT_GT(static_cast<double>(last_loud - first), 0.1 * warble_length);
    const std::string keys = testing_support::read_text(dir.path() / "game.keys");
    EXPECT_NE(keys.find("eess"), std::string::npos) << keys;
    EXPECT_EQ(keys.find("\\k3C"), std::string::npos) << keys;
}

TEST(TerminalEndToEnd, InterruptEndsAtOnceWithoutWaitingForSound) {
    if (!e2e::have_tmux()) GTEST_SKIP() << "tmux is missing";
    const testing_support::TempDir dir;
    {
        const CastleRun run(dir.path());
        walk_into_the_warble(run.tmux());
        if (HasFatalFailure()) return;
        run.tmux().send("C-c");
        EXPECT_EQ(run.wait_for_exit(), 128 + 2);
    }
    // The warble stops short: about 13 of its 46 tones had sounded.
    const std::vector<float> samples = sound::read_samples(dir.path() / "audio.raw");
    const auto [first, last_loud] = sound_span(samples);
    EXPECT_GT(last_loud, first);
    EXPECT_LT(static_cast<double>(last_loud - first), 0.8 * warble_length);
}

}  // namespace
}  // namespace vorn
