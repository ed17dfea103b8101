// Every way out, at every kind of wait: the exit status is the stated one, the terminal is given
// back exactly, nothing stray is left on the screen and nothing is left running.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "terminal_game.h"

namespace vorn::e2e {
namespace {

enum class Point { title, rising_line, question, key_wait, warble };
enum class Way { ctrl_c, sigterm, sighup };

class ExitPaths : public TerminalGame, public testing::WithParamInterface<std::tuple<Point, Way>> {
  protected:
    void reach(Point point) const {
        switch (point) {
            case Point::title:
                ASSERT_TRUE(tmux().wait_for_text("T a r n v o l d e")) << tmux().screen();
                break;
            case Point::rising_line:
                answer("Would You Like Color??", "N");
                answer("Would You Like To See The Credits??", "Y");
                ASSERT_TRUE(tmux().wait_for_text("Rendelmar")) << tmux().screen();
                break;
            case Point::question:
                ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
                break;
            case Point::key_wait:
                to_the_map();
                break;
            case Point::warble:
                to_the_map();
                tmux().send("eess", true);
                ASSERT_TRUE(tmux().wait_for_text("old looking castle")) << tmux().screen();
                tmux().send("Enter");
                ASSERT_TRUE(tmux().wait_for_text("(S)tay or (G)o back.")) << tmux().screen();
                break;
        }
    }
};

TEST_P(ExitPaths, EndsCleanly) {
    const auto [point, way] = GetParam();
    start();
    reach(point);
    if (HasFatalFailure()) return;
    int status = 0;
    switch (way) {
        case Way::ctrl_c:
            tmux().send("C-c");
            status = 130;
            break;
        case Way::sigterm:
            signal_game("TERM");
            status = 143;
            break;
        case Way::sighup:
            signal_game("HUP");
            status = 129;
            break;
    }
    EXPECT_EQ(exit_status(), status);
    expect_nothing_running();
    if (way == Way::sighup) {
        // After a hangup nothing more is written to the terminal; only its modes come back.
        EXPECT_EQ(read_file(dir_ / "before"), read_file(dir_ / "after"));
        return;
    }
    expect_terminal_given_back();
    expect_nothing_stray();
}

std::string name_of(const testing::TestParamInfo<std::tuple<Point, Way>>& info) {
    constexpr const char* points[] = {"title", "rising_line", "question", "key_wait", "warble"};
    constexpr const char* ways[] = {"ctrl_c", "sigterm", "sighup"};
    return std::string(points[static_cast<int>(std::get<0>(info.param))]) + "_" +
           ways[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Terminal, ExitPaths,
                         testing::Combine(testing::Values(Point::title, Point::rising_line,
                                                          Point::question, Point::key_wait,
                                                          Point::warble),
                                          testing::Values(Way::ctrl_c, Way::sigterm, Way::sighup)),
                         name_of);

TEST_F(TerminalGame, ResizeStormDuringTheTitleAndAtAQuestion) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("T a r n v o l d e")) << tmux().screen();
    for (int i = 0; i < 30; ++i)
        tmux().resize(60 + 7 * (i % 9), 18 + (i % 13));
    tmux().resize(80, 25);
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) {
        return line(s, 10) == std::string(24, ' ') + "Would You Like Color??";
    })) << tmux().screen();
    for (int i = 0; i < 30; ++i)
        tmux().resize(81 + i, 25 + i % 4);
    tmux().resize(80, 25);
    tmux().type_line("N");
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) {
        return line(s, 10) == std::string(24, ' ') + "Would You Like To See The Credits??";
    })) << tmux().screen();
    tmux().send("C-c");
    EXPECT_EQ(exit_status(), 130);
    expect_terminal_given_back();
}

TEST_F(TerminalGame, AHugePasteAtAQuestionFillsTheLineAndNoMore) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??"));
    std::string paste;
    for (int i = 0; i < 6000; ++i)
        paste += static_cast<char>('a' + i % 26);
    tmux().send(paste, true);
    // The line holds 255 characters: from column 48 of row 10 on to column 62 of row 13.
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) { return line(s, 13).size() == 62; }))
        << tmux().screen();
    tmux().send("Enter");
    ASSERT_TRUE(tmux().wait_for_text("Command Not Understood!!")) << tmux().screen();
    tmux().send("C-c");
    EXPECT_EQ(exit_status(), 130);
    expect_terminal_given_back();
    expect_nothing_stray();
}

}  // namespace
}  // namespace vorn::e2e
