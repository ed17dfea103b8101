// A game in a real terminal killed by a hangup at each kind of wait, then started again: the next
// start offers to go on with it, shows the screen as it was, and the game goes on to the same
// screens and the same end as the game played in one go.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "terminal_game.h"

namespace vorn::e2e {
namespace {

using namespace std::chrono_literals;

// What to wait for on the screen, then the keys to send ("\r" is Enter).
struct Step {
    std::string wait;
    std::string keys;
};

struct HangupCase {
    const char* name;
    std::vector<Step> steps;
    std::size_t kill_after;  // steps played before the hangup
    // How long after the last of them the hangup comes, and whether the screen then is one the
    // game waits at (so that it shows again exactly).
    std::chrono::milliseconds settle;
    bool at_a_wait;
    const char* place;  // as the offer names it
};

const Step color{"Would You Like Color??", "N\r"};
const Step credits{"Would You Like To See The Credits??", "N\r"};
const Step start{"Then On With The Game We Go.?", "n\r"};
const Step east{"you are at     3             3", "e"};
const Step quit{"you are at     4             3", "q"};
const Step sure{"Are You Sure You Want To Quit.?", "y\r"};
const Step to_castle{"you are at     3             3", "eess"};
const Step gate{"This may be a good", "\r"};
const Step go_back{"(S)tay or (G)o back.?", "G\r"};
const Step quit_at_start{"you are at     3             3", "q"};

const HangupCase hangups[] = {
    {"question", {color, credits, start, east, quit, sure}, 2, 0ms, true, "at the start"},
    {"map", {color, credits, start, east, quit, sure}, 4, 0ms, true, "in the desert"},
    {"tune",
     {color, credits, start, to_castle, gate, go_back, quit_at_start, sure},
     5,
     300ms,
     false,
     "in the castle"},
    // Keys typed during the title wait in the keyboard queue and are kept with the game.
    {"title",
     {{"T a r n v o l d e", "N\r"}, credits, start, east, quit, sure},
     1,
     2500ms,
     false,
     "at the start"},
};

void PrintTo(const HangupCase& c, std::ostream* out) {
    *out << c.name;
}

class Continuing : public TerminalGame, public testing::WithParamInterface<HangupCase> {
  protected:
    void SetUp() override {
        TerminalGame::SetUp();
        keep_games_ = true;
    }

    void send_keys(const std::string& keys) const {
        std::string text;
        for (const char c : keys) {
            if (c != '\r') {
                text += c;
                continue;
            }
            if (!text.empty()) tmux().send(text, true);
            text.clear();
            tmux().send("Enter");
        }
        if (!text.empty()) tmux().send(text, true);
    }
    // The screen once it holds still.
    std::string steady_screen() const {
        std::string screen = tmux().screen();
        for (std::string again; (again = tmux().screen()) != screen;) {
            std::this_thread::sleep_for(20ms);
            screen = again;
        }
        return screen;
    }
    // Plays `steps` from `from` on, and returns the screen seen at each before its keys.
    std::vector<std::string> play(const std::vector<Step>& steps, std::size_t from,
                                  std::size_t to) const {
        std::vector<std::string> screens;
        for (std::size_t i = from; i < to; ++i) {
            EXPECT_TRUE(tmux().wait_for_text(steps[i].wait)) << steps[i].wait << "\n"
                                                             << tmux().screen();
            screens.push_back(steady_screen());
            send_keys(steps[i].keys);
        }
        return screens;
    }
};

TEST_P(Continuing, AfterAHangupTheNextStartGoesOnAsTheGameInOneGo) {
    const HangupCase& c = GetParam();
    const std::size_t count = c.steps.size();

    start();
    const std::vector<std::string> in_one_go = play(c.steps, 0, count);
    EXPECT_EQ(exit_status(), 0);

    start();
    play(c.steps, 0, c.kill_after);
    std::this_thread::sleep_for(c.settle);
    const std::string left = steady_screen();
    signal_game("HUP");
    ASSERT_EQ(killed_by(), SIGHUP);

    start();
    ASSERT_TRUE(tmux().wait_for_text("Continue? [Y/n]")) << tmux().screen();
    const std::string screen = tmux().screen();
    const std::size_t at = screen.rfind('\n', screen.find("Continue? [Y/n]")) + 1;
    const std::string offer = screen.substr(at, screen.find('\n', at) - at);
    EXPECT_EQ(offer.rfind("You left a game today at ", 0), 0u) << offer;
    EXPECT_NE(offer.find(std::string(", ") + c.place + ". Continue? [Y/n]"), std::string::npos)
        << offer;
    tmux().send("y", true);
    if (c.at_a_wait) {
        ASSERT_TRUE(tmux().wait_for([&](const std::string& s) { return s == left; }))
            << "left:\n"
            << left << "shown:\n"
            << tmux().screen();
    }
    const std::vector<std::string> continued = play(c.steps, c.kill_after, count);
    EXPECT_EQ(exit_status(), 0);
    for (std::size_t i = 0; i < continued.size(); ++i)
        EXPECT_EQ(continued[i], in_one_go[c.kill_after + i]) << "step " << c.kill_after + i;
    // A game that came to its end is not offered again.
    EXPECT_FALSE(fs::exists(home() / "state/vorn/game.keys"));
}

INSTANTIATE_TEST_SUITE_P(AtEveryKindOfWait, Continuing, testing::ValuesIn(hangups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerminalGame, NThenStartsANewGameAndContinueAndNewNeedNoQuestion) {
    keep_games_ = true;
    start();
    to_the_map();
    tmux().send("e", true);
    ASSERT_TRUE(tmux().wait_for_text("you are at     4")) << tmux().screen();
    signal_game("HUP");
    ASSERT_EQ(killed_by(), SIGHUP);

    start();
    ASSERT_TRUE(tmux().wait_for_text("in the desert. Continue? [Y/n]")) << tmux().screen();
    // Keys that do not answer are passed over.
    tmux().send("x", true);
    tmux().send("Escape");
    tmux().send("n", true);
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    EXPECT_TRUE(fs::exists(home() / "state/vorn/game.keys.1"));
    to_the_map();
    signal_game("HUP");
    ASSERT_EQ(killed_by(), SIGHUP);

    options_ = " --continue";
    start();
    ASSERT_TRUE(tmux().wait_for_text("you are at     3             3")) << tmux().screen();
    EXPECT_EQ(tmux().screen().find("Continue?"), std::string::npos);
    signal_game("HUP");
    ASSERT_EQ(killed_by(), SIGHUP);
    options_ = " --new";
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    EXPECT_EQ(tmux().screen().find("Continue?"), std::string::npos);
}

// A recording replayed with --fast is played at once and unseen, then the player takes over; the
// game is kept from there, the recording's part in it too.
TEST_F(TerminalGame, ReplayFastHandsOverAtOnceAndIsKeptFromThere) {
    keep_games_ = true;
    std::ofstream(dir_ / "part.keys")
        << "clock 43203.18\nkey 0 N\\r\nkey 0 N\\r\nkey 0 n\\r\nkey 0 e\n";
    options_ = " --replay part.keys --fast";
    start();
    ASSERT_TRUE(
        tmux().wait_for_text("you are at     4             3", std::chrono::milliseconds(2000)))
        << tmux().screen();
    EXPECT_EQ(tmux().screen().find("Would You Like"), std::string::npos);
    tmux().send("e", true);
    ASSERT_TRUE(tmux().wait_for_text("you are at     5             3")) << tmux().screen();
    signal_game("HUP");
    ASSERT_EQ(killed_by(), SIGHUP);
    options_.clear();
    start();
    ASSERT_TRUE(tmux().wait_for_text("in the desert. Continue? [Y/n]")) << tmux().screen();
    tmux().send("y", true);
    ASSERT_TRUE(tmux().wait_for_text("you are at     5             3")) << tmux().screen();
}

// In plain mode on a terminal the offer is a line, asked again after a line that does not
// answer it.
TEST_F(TerminalGame, PlainModeOnATerminalOffersTheGameAsALine) {
    keep_games_ = true;
    options_ = " --plain";
    start(80, 40);
    answer("Would You Like Color??", "N");
    answer("Would You Like To See The Credits??", "N");
    answer("Then On With The Game We Go.?", "n");
    answer("(Q)uit.", "ee");
    ASSERT_TRUE(tmux().wait_for_text("you are at     5             3")) << tmux().screen();
    signal_game("HUP");
    ASSERT_EQ(killed_by(), SIGHUP);

    start(80, 40);
    answer("in the desert. Continue? [Y/n]", "maybe");
    ASSERT_TRUE(tmux().wait_for([](const std::string& screen) {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = screen.find("Continue? [Y/n]", at)) != std::string::npos;
             ++at)
            ++count;
        return count == 2;
    })) << tmux().screen();
    tmux().type_line("");
    ASSERT_TRUE(tmux().wait_for_text("you are at     5             3")) << tmux().screen();
    EXPECT_EQ(tmux().screen().find("Would You Like"), std::string::npos) << tmux().screen();
}

TEST_F(TerminalGame, TwoGamesAtOnceKeepOneAndNoSaveKeepsNothing) {
    keep_games_ = true;
    start();
    to_the_map();
    // A second game while the first is played: it keeps nothing, and says nothing.
    {
        TmuxSession second("trap : INT; env " + game_environment(home()) + " " + VORN_BINARY +
                               "; echo STATUS=$?; sleep 600",
                           80, 25);
        ASSERT_TRUE(second.wait_for_text("Would You Like Color??")) << second.screen();
        second.type_line("N");
        ASSERT_TRUE(second.wait_for_text("See The Credits")) << second.screen();
        second.send("C-c");
        ASSERT_TRUE(second.wait_for_text("STATUS=130")) << second.screen();
        EXPECT_EQ(second.screen().find("vorn:"), std::string::npos) << second.screen();
    }
    tmux().send("e", true);
    ASSERT_TRUE(tmux().wait_for_text("you are at     4")) << tmux().screen();
    signal_game("HUP");
    ASSERT_EQ(killed_by(), SIGHUP);
    const std::string kept = read_text(home() / "state/vorn/game.keys");
    EXPECT_NE(kept.find("key "), std::string::npos) << kept;

    // With --no-save the kept game is neither offered nor touched.
    options_ = " --no-save";
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    tmux().type_line("N");
    signal_game("HUP");
    ASSERT_EQ(killed_by(), SIGHUP);
    EXPECT_EQ(read_text(home() / "state/vorn/game.keys"), kept);

    options_ = " --continue";
    start();
    ASSERT_TRUE(tmux().wait_for_text("you are at     4             3")) << tmux().screen();
}

TEST_F(TerminalGame, ARecordThatDoesNotFitIsOneQuotedLineAndANewGame) {
    keep_games_ = true;
    fs::create_directories(home() / "state/vorn");
    const std::string hostile = "clock 1\nkey 0 N\\r\n\x1b]2;PWNED\x07\x1b[41m\n";
    std::ofstream(home() / "state/vorn/game.keys", std::ios::binary) << hostile;
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    EXPECT_NE(tmux().format("pane_title"), "PWNED");
    signal_game("INT");
    EXPECT_EQ(exit_status(), 130);
    // Lines the terminal wrapped are joined again.
    const std::string screen = tmux().tmux("capture-pane -p -J -t game");
    EXPECT_NE(screen.find("is set aside as game.keys.bad"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\\x1B]2;PWNED"), std::string::npos) << screen;
    EXPECT_EQ(read_text(home() / "state/vorn/game.keys.bad"), hostile);
}

}  // namespace
}  // namespace vorn::e2e
