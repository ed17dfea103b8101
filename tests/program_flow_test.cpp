/*
 * Plays the game from its colour question with scripted answers and checks the screens, scenes and
 * elapsed time that result. A test queues its answers on the host first, run_flow() then plays
 * them through, and the outcome is read from last_question(), snapshots(), chain or screen().
 * Expected screens are written as a row number, a bar and the text moved to its column; where
 * used_rows() is compared whole, text left over on another row fails too. Tests that loop over
 * several answers make a new HeadlessGame for each.
 */
#include <gtest/gtest.h>

#include "headless_game.h"

namespace vorn::game {
namespace {

using testing_support::HeadlessGame;
using Strings = std::vector<std::string>;

struct ProgramFlow : ::testing::Test, HeadlessGame {};

TEST_F(ProgramFlow, QuotedBlankRepeatsSilentlyOverTheOldTyping) {
    host.type_line("\" \"");
    run_flow();
    // No clear: the old typed text stands from column 48 until new typing covers it.
    EXPECT_EQ(used_rows(last_question()), Strings{"10|" + at(25, "Would You Like Color?? \" \"")});
    // The question and its trailing blank take 23 characters from column 25, so typing starts at
    // 25 + 23 = 48. The cursor standing there again, before the old answer, shows that the
    // question was asked anew.
    EXPECT_EQ(last_question().cursor_column(), 48);
}

TEST_F(ProgramFlow, CreditsRiseRow25ThenRow23TwiceThenUpToRow1) {
    host.type_line("N");
    host.type_line("Y");
    run_flow();
    std::vector<int> rows_seen;
    std::vector<std::string> texts;
    for (const host::Snapshot& s : host.snapshots()) {
        if (s.kind != host::WaitKind::pause) continue;
        const auto used = used_rows(s.text);
        // One used row per pause means the line was erased from its old row before it was shown on
        // the next. The assertion also guards used[0] below.
        ASSERT_EQ(used.size(), 1u);
        // stoi stops at the bar, so "23|..." gives 23.
        rows_seen.push_back(std::stoi(used[0]));
        texts.push_back(used[0].substr(used[0].find('|') + 1));
    }
    // One line's rise is these three pauses and then rows 22 to 1, 3 + 22 = 25 in all. That is why
    // the second and third lines first appear at indexes 25 and 50.
    std::vector<int> one_line = {25, 23, 23};
    for (int r = 22; r >= 1; --r)
        one_line.push_back(r);
    std::vector<int> want;
    for (int line = 0; line < 3; ++line)
        want.insert(want.end(), one_line.begin(), one_line.end());
    EXPECT_EQ(rows_seen, want);
    EXPECT_EQ(texts.front(), at(20, "This Game Was Written By Rendelmar."));
    EXPECT_EQ(texts[25], at(20, "Some Thanks Goes Out To My Father."));
    EXPECT_EQ(texts[50], at(20, "Also My Friend Pashkavi."));
    // The start question follows on a cleared screen.
    EXPECT_EQ(used_rows(last_question()), Strings{"15|" + at(20, "Then On With The Game We Go.?")});
    // Each rise is 25 pauses of 500 counts.
    EXPECT_EQ(host.now(), 3 * 25 * 500 * pause_count);
}

TEST_F(ProgramFlow, KeysTypedDuringARiseWaitForTheNextQuestion) {
    host.type_line("N");
    host.type_line("Y");
    // The credits rise without waiting for a key, so these keys stay queued until the start
    // question reads them.
    host.type_ahead("n\r");
    host.type_line("stop");  // never read: the typed-ahead "n" has already answered
    run_flow();
    EXPECT_TRUE(reached(SceneId::GameStart));
    EXPECT_FALSE(reached(SceneId::WelcomeRoll));
}

TEST_F(ProgramFlow, StartQuestionOnlyLowerNSkipsTheWelcome) {
    for (const char* answer : {"N", "", " y"}) {
        SCOPED_TRACE(answer);
        // A script is played once, so each answer needs a game of its own.
        HeadlessGame run;
        run.answer({"N", "n", answer});
        std::vector<std::string> rises;
        run.run_flow();
        for (const host::Snapshot& s : run.host.snapshots())
            if (s.kind == host::WaitKind::pause) rises.push_back(row(s.text, 25));
        // Twenty-five pauses are exactly one line's rise, so no credits were shown before the
        // welcome.
        ASSERT_EQ(rises.size(), 25u);
        EXPECT_EQ(rises[0], at(31, "Welcome To The Vorn."));
    }
}

struct ColorCase {
    const char* answer;
    console::Attribute attribute;
};

class TextColor : public ::testing::TestWithParam<ColorCase>, public HeadlessGame {};

TEST_P(TextColor, MenuAnswerSetsTheTextColor) {
    host.type_line("Y");
    // The script ends with this answer, which leaves the confirmation as the last question asked.
    host.type_line(GetParam().answer);
    run_flow();
    const console::TextScreen& confirm = last_question();
    EXPECT_EQ(row(confirm, 12), at(29, "Is This Color Ok?"));
    EXPECT_EQ(confirm.cell(12, 29).attribute, GetParam().attribute);
    EXPECT_EQ(confirm.cell(1, 1).attribute, GetParam().attribute) << "cleared in the new colour";
}

// Capital and small letters choose alike, as R and r show. The whole word "brown" and an empty
// answer both end at 0x01, the same as "b".
INSTANTIATE_TEST_SUITE_P(ProgramFlow, TextColor,
                         ::testing::Values(ColorCase{"R", 0x04}, ColorCase{"r", 0x04},
                                           ColorCase{"b", 0x01}, ColorCase{"G", 0x02},
                                           ColorCase{"y", 0x0E}, ColorCase{"C", 0x03},
                                           ColorCase{"M", 0x05}, ColorCase{"w", 0x07},
                                           ColorCase{"brown", 0x01}, ColorCase{"", 0x01}));

TEST_F(ProgramFlow, ColorMenuShowsEightLines) {
    host.type_line("y");
    run_flow();
    EXPECT_EQ(
        used_rows(last_question()),
        (Strings{"10|" + at(25, "(B)lue"), "11|" + at(25, "(G)reen"), "12|" + at(25, "(Y)ellow"),
                 "13|" + at(25, "(C)yan"), "14|" + at(25, "(R)ed"), "15|" + at(25, "(M)agenta"),
                 "16|" + at(25, "b(R)own"), "17|" + at(25, "(W)hite"),
                 "18|" + at(25, "What Color Would You Like The Text to Be??")}));
}

TEST_F(ProgramFlow, ColorConfirmAnswers) {
    host.type_line("Y");
    host.type_line("G");
    host.type_line("N");  // back to the menu
    host.type_line("W");
    host.type_line("y");  // on to the credits question
    run_flow();
    EXPECT_EQ(row(last_question(), 10), at(25, "Would You Like To See The Credits??"));
    // 0x07 belongs to W; had the first choice stayed in force, this would be the 0x02 of G.
    EXPECT_EQ(last_question().cell(10, 25).attribute, 0x07);
}

TEST_F(ProgramFlow, ColorConfirmOtherAnswerOpensTheMountainDoor) {
    host.type_line("Y");
    host.type_line("R");
    // An empty line is neither yes nor no, and leads to the fight without passing the map.
    host.type_line("");
    run_flow();
    EXPECT_EQ(chain.back().scene, SceneId::MonsterFight);
    EXPECT_FALSE(reached(SceneId::MapView));
}

TEST_F(ProgramFlow, QuitAnswerYesSaysGoodbyeOnRow1) {
    for (const char* key : {"Q", "q"}) {
        HeadlessGame run;
        run.answer({"N", "N", "n"});
        // The map takes a bare key without Enter, while the question that follows takes a whole
        // line.
        run.host.type(key);
        run.host.type_line("Y");
        EXPECT_TRUE(run.run_flow());
        EXPECT_EQ(used_rows(run.screen()), Strings{"1|See Ya. Hope You Injoyed The Vorn."});
    }
}

TEST_F(ProgramFlow, QuitDeclinedReportsUnderTheQuestionOneRowUp) {
    host.type_line("N");
    host.type_line("N");
    host.type_line("n");
    host.type("Q");
    host.type_line("N");
    run_flow();
    // The position is x 3 and y 2. As in position_line, the text up to x is padded to 28
    // characters and a blank follows, which puts the 2 in column 30.
    EXPECT_EQ(used_rows(screen()),
              (Strings{"15|" + at(20, "Are You Sure You Want To Quit.? N"),
                       "16|you are at     3             2",
                       "17|Where do you want to go, Sir? (N,S,E,W,F,Q)",
                       "18|(N)orth,(S)outh,(E)ast,(W)est,(F)ight,(B)oss,(Q)uit."}));
}

}  // namespace
}  // namespace vorn::game
