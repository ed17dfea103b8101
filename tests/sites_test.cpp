/*
 * Plays single scenes of the game with scripted answers and compares the text left on the screen,
 * row by row. A test first fixes the dice or the clock and queues the typed lines, then runs from
 * one scene, and last reads the screens captured at each wait for a key. The run stops when the
 * script is used up, so the question left unanswered is captured too: four typed lines give five
 * questions. Expected strings are the exact screen text, odd spelling included. The last test runs
 * the fights thousands of times and checks how often each outcome comes up.
 */
#include <gtest/gtest.h>

#include <deque>

#include "headless_game.h"
#include "random_support.h"

namespace vorn::game {
namespace {

using Strings = std::vector<std::string>;
using testing_support::seed_for;

using testing_support::HeadlessGame;

// Joins the gtest fixture with the headless game, so test bodies use `host`, `game`, `chain` and
// `questions()` directly. Dice must be fixed before `run_from`, and by the helper that suits the
// fight: `throws` seeds the generator once, `monster_throws` goes through the clock.
struct Sites : ::testing::Test, HeadlessGame {
    // Each reading of the clock gives the next of `readings`, then repeats the last.
    void clock_readings(std::vector<double> readings) {
        // The queue is shared because the clock source outlives this call and may be copied; each
        // copy must go on from the same place. `readings` needs at least one value, since
        // `front()` is taken without a check.
        auto queue = std::make_shared<std::deque<double>>(readings.begin(), readings.end());
        host.set_clock_source([queue] {
            const double value = queue->front();
            // The last reading is kept, so the queue never runs empty and later calls still get a
            // value.
            if (queue->size() > 1) queue->pop_front();
            return value;
        });
    }
    // The next throws of roll_die(n) come out as `outcomes`.
    void throws(int n, const std::vector<int>& outcomes) {
        // One seed covers the whole list: {2, 3} on a five-sided die means the first throw gives 2
        // and the second 3, as long as nothing else draws or reseeds in between.
        game.random.seed(seed_for(n, outcomes));
    }
    // The monster's throws, each from its own clock reading.
    void monster_throws(const std::vector<int>& outcomes) {
        // The monster fight reseeds from the clock for each throw, so one seed for the whole list
        // would not hold. Every outcome gets a seed of its own, handed over as a clock reading.
        // When the list is used up, the last outcome repeats.
        std::vector<double> readings;
        for (int outcome : outcomes)
            readings.push_back(seed_for(9, {outcome}));
        clock_readings(readings);
    }
};

// Arena

TEST_F(Sites, ArenaMenuShowsTheLastAnswerFromAnyQuestion) {
    // Set by hand, as if another question had been answered "dir" earlier. The menu prints it
    // straight after "Was" with no blank, hence "Wasdir".
    game.state.answer = "dir";
    host.type_line("x");
    run_from(Next{SceneId::ArenaMenu});
    const auto asked = questions();
    EXPECT_EQ(
        used_rows(asked[0]->text),
        (Strings{"10|" + at(20, "You Have A Choice."), "11|" + at(20, "Fight A Demon."),
                 "12|" + at(20, "Fight A Fighter."), "13|" + at(20, "Fight A Magician."),
                 "14|" + at(20, "Fight A Theif."), "15|" + at(20, "Quit Back To Where You Where."),
                 "16|" + at(20, "What Will You Do. Your Last Choise Wasdir"),
                 "17|" + at(20, "(D)emon,(F)ighter,(M)agician,(T)heif??")}));
    // A refused answer: the message on row 5, that answer as the last choice.
    EXPECT_EQ(row(asked[1]->text, 5), at(20, "Command Not Understood!!!!!"));
    // The refused "x" has replaced "dir": an answer is stored even when the menu does not know it.
    EXPECT_EQ(row(asked[1]->text, 16), at(20, "What Will You Do. Your Last Choise Wasx"));
}

// The prompt is 38 characters from column 20, so it ends in column 57 and leaves 23 of the 80
// columns. An answer of 24 does not fit and moves whole to column 1 of row 17. The question,
// written from column 20, then covers its last five letters and leaves 19.
TEST_F(Sites, ArenaLongLastChoiceMovesToRowSeventeenUnderTheQuestion) {
    game.state.answer = std::string(24, 'a');
    run_from(Next{SceneId::ArenaMenu});
    EXPECT_EQ(row(last_question(), 16), at(20, "What Will You Do. Your Last Choise Was"));
    EXPECT_EQ(row(last_question(), 17),
              std::string(19, 'a') + "(D)emon,(F)ighter,(M)agician,(T)heif??");
}

TEST_F(Sites, ArenaOutcomeLineStaysAboveTheMenu) {
    // Outcome 3 of the five is the stomach slice, which leaves the player alive, so the menu is
    // asked again with "d" as the last choice.
    throws(5, {3});
    host.type_line("d");
    run_from(Next{SceneId::ArenaMenu});
    EXPECT_EQ(row(last_question(), 5), at(20, "You swing the sword and it slices his stomach."));
    EXPECT_EQ(row(last_question(), 16), at(20, "What Will You Do. Your Last Choise Wasd"));
    // The outcome text must stay clear of the menu, which begins on row 10.
    EXPECT_EQ(row(last_question(), 9), "");
}

TEST_F(Sites, ArenaDeathAsksToPlayAgain) {
    // Both cases of "y" start a new game. "N" and an empty answer both lead to the text colour
    // menu, so an empty line counts as a no here and is not refused.
    for (const auto& [answer, next] :
         {std::pair{"y", SceneId::GameStart}, std::pair{"Y", SceneId::GameStart},
          std::pair{"N", SceneId::TextColorMenu}, std::pair{"", SceneId::TextColorMenu}}) {
        // A fresh game for each answer, as `chain` and the snapshots pile up over a run and the
        // indices below count from its start.
        HeadlessGame run;
        // Outcome 1 is the deadly one, so the single round leads straight to the play-again
        // question.
        run.game.random.seed(seed_for(5, {1}));
        run.answer({"T", answer});
        run.run_from(SceneId::ArenaMenu);
        // Stops the test before `chain[2]` is read out of range.
        ASSERT_GE(run.chain.size(), 3u);
        EXPECT_EQ(run.chain[2].scene, next) << answer;
        EXPECT_EQ(used_rows(run.host.snapshots()[1].text),
                  (Strings{"5|" + at(20, "The enemy hits your sword making you drop it."),
                           "6|" + at(20, "and he kills you!!!!"),
                           "8|" + at(20, "Would you like to play again?")}));
    }
}

TEST_F(Sites, ArenaQuitReportsFromRowEighteen) {
    // Two different values, so that swapped coordinates would show in the report.
    game.state.pos_x = 4;
    game.state.pos_y = 2;
    host.type_line("q");
    run_from(Next{SceneId::ArenaMenu});
    // The report starts on the row below the menu's question, which stands on row 17.
    EXPECT_EQ(row(screen(), 18), "you are at     4             2");
    EXPECT_EQ(row(screen(), 20), "(N)orth,(S)outh,(E)ast,(W)est,(F)ight,(B)oss,(Q)uit.");
}

// Mountain

TEST_F(Sites, MountainDoorContinueGoesBackToTheMap) {
    host.type_line("continue");
    run_from(Next{SceneId::MountainDoor});
    const auto asked = questions();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(used_rows(asked[0]->text),
              (Strings{"12|" + at(20, "You have come to this mountain, In the side of"),
                       "13|" + at(20, "it there seems to be a door. What would you like"),
                       "14|" + at(20, "To do."),
                       "15|" + at(20, "You Can Try To Open It. Or continue with game."),
                       "16|" + at(20, "You Command?")}));
    // "continue": the report goes under the door screen, and the map keys act next.
    EXPECT_EQ(row(screen(), 17), "you are at     0             0");
    // The second question is therefore the map's own wait for a key, not the door asking again.
    EXPECT_EQ(chain.back().scene, SceneId::KeyWait);
}

// The line is 57 underscores and 22 characters of text, 79 in all, one short of the screen's
// width. It is drawn at the bottom and seen higher up at later pauses, until the fight's screen
// takes over.
TEST_F(Sites, DoorOpensAsARisingLineIntoTheFight) {
    host.type_line("OPEN DOOR");
    run_from(Next{SceneId::MountainDoor});
    std::vector<int> rows_seen;
    for (const host::Snapshot& s : host.snapshots()) {
        // Only the timed pauses belong to the animation; the wait for a key at the end is checked
        // separately below.
        if (s.kind != host::WaitKind::pause) continue;
        for (int r = 1; r <= 25; ++r)
            if (!row(s.text, r).empty()) rows_seen.push_back(r);
        EXPECT_EQ(row(s.text, rows_seen.back()), std::string(57, '_') + " The Door Slowly Opens");
    }
    // Used rows are counted over all pauses, so a line left behind at an earlier height would push
    // the total past 25.
    ASSERT_EQ(rows_seen.size(), 25u);
    EXPECT_EQ(rows_seen[0], 25);
    // Row 24 is skipped: the line goes from 25 to 23 and is seen there at two pauses.
    EXPECT_EQ(rows_seen[1], 23);
    EXPECT_EQ(rows_seen[2], 23);
    EXPECT_EQ(used_rows(last_question()),
              (Strings{"15|" + at(20, "There is a monster waiting for you inside the room."),
                       "16|" + at(20, "You will have to fight.   Push return to see outcome.?")}));
}

TEST_F(Sites, MonsterSilentRepeatThenSliceThenKill) {
    // Outcome 2 says nothing, 1 wounds and 9 kills. The returns go to the three throws and then to
    // "Press Return To Try The Keys?", which leaves the key choice as the fifth question.
    monster_throws({2, 1, 9});
    for (int i = 0; i < 4; ++i)
        host.type_line("");
    run_from(Next{SceneId::MonsterFight});
    const auto asked = questions();
    ASSERT_EQ(asked.size(), 5u);
    // Outcome 2 leaves the same screen.
    EXPECT_EQ(used_rows(asked[1]->text), used_rows(asked[0]->text));
    EXPECT_EQ(row(asked[2]->text, 5), at(20, "You slice into the monster but you dont kill it."));
    EXPECT_EQ(row(asked[2]->text, 15),
              at(20, "There is a monster waiting for you inside the room."));
    // The kill entry: rows 5 to 8 and 15 to 23.
    EXPECT_EQ(
        used_rows(asked[3]->text),
        (Strings{"5|" + at(20, "You cut deep into the monsters stomach and blood"),
                 "6|" + at(20, "comes gushing out. You try to dodge it but some"),
                 "7|" + at(20, "splashes 2onto you. In a last breath the monster"),
                 "8|" + at(20, "Falls over DEAD."), "15|" + at(20, "You walk past the dead corps."),
                 "16|" + at(20, "You continue down the"),
                 "17|" + at(20, "cave. You come to a door that has a keyhole. You"),
                 "18|" + at(20, "jiggle the doorknob but in dismay find it locked"),
                 "19|" + at(20, "up tight. But then you look down and see what"),
                 "20|" + at(20, "looks like a key ring. You pick it up."),
                 "21|" + at(20, "There are three keys. A round one. A Square one"),
                 "22|" + at(20, "and a triangle one."),
                 "23|" + at(20, "Press Return To Try The Keys?")}));
    EXPECT_EQ(row(last_question(), 15), at(20, "What key would you like to try.?"));
}

TEST_F(Sites, MonsterFlightLeavesRowFifteenEmpty) {
    // Outcome 4 is a hit the monster survives and 5 is its flight. Flight shares the text from row
    // 16 on with the kill, but row 15 speaks of the dead body and must stay blank.
    monster_throws({4, 5});
    for (int i = 0; i < 3; ++i)
        host.type_line("");
    run_from(Next{SceneId::MonsterFight});
    const auto asked = questions();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(row(asked[1]->text, 6), at(20, "But he still lives!"));
    EXPECT_EQ(row(asked[2]->text, 5), at(20, "The monster runs away in fear."));
    // "But he still lives!" from the throw before must be gone.
    EXPECT_EQ(row(asked[2]->text, 6), "");
    EXPECT_EQ(row(asked[2]->text, 15), "");
    EXPECT_EQ(row(asked[2]->text, 16), at(20, "You continue down the"));
}

TEST_F(Sites, MonsterDeathAndReplay) {
    // Outcome 3 kills the player. "maybe" is then refused and the question asked again, and "N"
    // ends the program, so `run_from` returns true.
    monster_throws({3});
    host.type_line("");
    host.type_line("maybe");
    host.type_line("N");
    EXPECT_TRUE(run_from(Next{SceneId::MonsterFight}));
    const auto asked = questions();
    EXPECT_EQ(used_rows(asked[1]->text),
              (Strings{"5|" + at(20, "The monster claws you and he swipes out your face."),
                       "15|" + at(20, "Want To Play Again?")}));
    EXPECT_EQ(row(asked[2]->text, 5), at(20, "Command Not Understood!!!!!"));
    EXPECT_EQ(used_rows(screen()), Strings{"1|See Ya. Hope You Injoyed The Vorn."});
}

// The reading is the whole source of the throw, which is what `monster_throws` relies on. It also
// means a clock standing still would give the monster fight one outcome over and over.
TEST_F(Sites, SameClockReadingGivesTheSameThrow) {
    const double reading = 4321.5;
    host.set_clock(reading);
    std::vector<int> outcomes;
    for (int pass = 0; pass < 3; ++pass) {
        game.random.seed(host.seconds_since_midnight());
        outcomes.push_back(roll_die(game, 9));
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
    EXPECT_EQ(outcomes[1], outcomes[2]);
}

TEST_F(Sites, QuitConfirmationYesSaysFarewell) {
    // "QUIT" only brings up the confirmation; "YES" ends the program on a cleared screen, with the
    // farewell on row 1.
    host.type_line("QUIT");
    host.type_line("YES");
    EXPECT_TRUE(run_from(Next{SceneId::KeyChoice}));
    EXPECT_EQ(used_rows(screen()), Strings{"1|See Ya. Hope You Injoyed The Vorn."});
}

TEST_F(Sites, RoundKeyDropsIntoThePit) {
    host.type_line("round");
    host.type_line("");
    run_from(Next{SceneId::KeyChoice});
    EXPECT_EQ(row(questions()[1]->text, 18), at(20, "A trapdoor comes open. You fall into it."));
    EXPECT_EQ(row(questions()[1]->text, 19), at(20, "Press Enter?"));
    EXPECT_EQ(row(last_question(), 15), at(20, "You come to your sences after that long drop"));
}

// Gargoyle and pit

TEST_F(Sites, GargoyleRetreatReturnsToTheKeys) {
    // Refusing the fight leads back to the key choice with the retreat text above it. "SQUARE" in
    // capitals is accepted and opens the same room again, this time without the retreat lines.
    host.type_line("no");
    host.type_line("SQUARE");
    run_from(Next{SceneId::GargoyleRoom});
    const auto asked = questions();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(used_rows(asked[1]->text),
              (Strings{"5|" + at(20, "You retreat back, And slam the door."),
                       "6|" + at(20, "Wise dicision. Its hard to kill a Gargoyl."),
                       "7|" + at(20, "Only and experianced fighter would kill it."),
                       "15|" + at(20, "What key would you like to try.?")}));
    EXPECT_EQ(used_rows(asked[2]->text),
              (Strings{"15|" + at(20, "The Lock Clicks Open."),
                       "16|" + at(20, "You walk into the room and a Gargoyl attacks you!!!"),
                       "17|" + at(20, "Do you want to fight?")}));
}

TEST_F(Sites, GargoyleFightUntilTheHeadFlies) {
    // Both throws come from one seed, as this fight does not reseed between them. Outcome 2 lets
    // the fight go on and 3 ends it.
    throws(5, {2, 3});
    host.type_line("y");
    for (int i = 0; i < 3; ++i)
        host.type_line("");
    run_from(Next{SceneId::GargoyleRoom});
    const auto asked = questions();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(row(asked[2]->text, 7), at(20, "you think that this is it."));
    EXPECT_EQ(row(asked[2]->text, 15), at(20, "You approach the Gargoyl and begin to fight him."));
    EXPECT_EQ(used_rows(asked[3]->text),
              (Strings{"5|" + at(20, "Good Shot. You made his head fly through the room."),
                       "6|" + at(20, "You then bandage up your self and slowly recover."),
                       "15|" + at(20, "You then walk into the room and see lots of"),
                       "16|" + at(20, "golden mugs and weapons. You think to yourself"),
                       "17|" + at(20, "Wow this must be worth a fortune."),
                       "18|" + at(20, "Then you step on a button on the floor and a trap"),
                       "19|" + at(20, "door opens up and you fall into a deep pit."),
                       "20|" + at(20, "Press return for more?")}));
}

// Outcome 1 writes the next text over the old screen without clearing it. The new row 15, "After
// that battle you scavage the area", is 38 characters, just as long as the old row up to "fight.",
// so the old " There Is" remains behind it.
TEST_F(Sites, LizardOutcomeOneLeavesTheOlderLinesTail) {
    throws(2, {1});
    for (int i = 0; i < 3; ++i)
        host.type_line("");
    run_from(Next{SceneId::PitBottom});
    const auto asked = questions();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(
        used_rows(asked[1]->text),
        (Strings{"15|" + at(20, "out after you. You will have to fight. There Is"),
                 "16|" + at(20, "no escape."), "17|" + at(20, "Press Return To See Outcome?")}));
    EXPECT_EQ(row(asked[2]->text, 5), at(20, "You slice off its legs then its tail and you"));
    EXPECT_EQ(row(asked[2]->text, 7), at(20, "off its head and it dies."));
    EXPECT_EQ(row(asked[2]->text, 15), at(20, "After that battle you scavage the area There Is"));
    EXPECT_EQ(row(asked[2]->text, 20), at(20, "Hit Return For More.?"));
}

// Outcome 2 starts from a cleared screen, so the same row 15 ends at "area" with no older tail.
TEST_F(Sites, LizardOutcomeTwoClearsFirst) {
    throws(2, {2});
    for (int i = 0; i < 3; ++i)
        host.type_line("");
    run_from(Next{SceneId::PitBottom});
    // `at(2)` throws when there are fewer than three questions, which fails the test without a
    // size check.
    const console::TextScreen& scavenge = questions().at(2)->text;
    EXPECT_EQ(row(scavenge, 5), at(20, "You just swing once and you kill it."));
    EXPECT_EQ(row(scavenge, 15), at(20, "After that battle you scavage the area"));
    EXPECT_EQ(row(scavenge, 16), at(20, "and find some old meat. It dont taste to good"));
}

TEST_F(Sites, HoleSearchLoopsAndClimbOutStartsANewGame) {
    // The five lines in turn: a refusal, a search in capitals, the return after it, the climb, and
    // the return that starts the new game.
    host.type_line("x");
    host.type_line("S");
    host.type_line("");
    host.type_line("c");
    host.type_line("");
    run_from(Next{SceneId::HoleChoice});
    const auto asked = questions();
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(row(asked[1]->text, 5), at(20, "Command Not Understood!!!!"));
    EXPECT_EQ(row(asked[2]->text, 20), at(20, "pieces."));
    EXPECT_EQ(
        used_rows(asked[3]->text),
        (Strings{"5|" + at(20, "Now lets back up a min. Rethink that idea."),
                 "15|" + at(20, "You can climb through it or search the area"),
                 "16|" + at(20, "some more."), "17|" + at(20, "(C)limb out, (S)earch the area?")}));
    EXPECT_EQ(row(asked[4]->text, 15), at(20, "You climb out and come to the beginningarea"));
    EXPECT_EQ(row(asked[4]->text, 17), at(20, "You notice a word on the slab of concret. 'RIGHT'"));
    // The new game puts the player at 3, 3, and the map text of that place is the last thing
    // shown.
    EXPECT_EQ(game.state.pos_x, 3);
    EXPECT_EQ(game.state.pos_y, 3);
    EXPECT_EQ(row(last_question(), 12), "Your In A Desert.");
}

// Hut and ending

TEST_F(Sites, EndingTextThenFarewellAndTheEnd) {
    // The prompt asks for return, but typed text is taken as well. The long lines that follow
    // break at column 80 even inside a word, as in "y" and "ou then". The farewell comes below
    // them on row 8, as the screen is not cleared first.
    host.type_line("whatever");
    EXPECT_TRUE(run_from(Next{SceneId::Hut}));
    EXPECT_EQ(used_rows(questions()[0]->text),
              (Strings{"15|" + at(20, "You now come to this little hut with"),
                       "16|" + at(20, "a little garden in front and a old wooden"),
                       "17|" + at(20, "fence. You then walk up and see that you have"),
                       "18|" + at(20, "found your long lost friend."),
                       "19|" + at(20, "Press Return To See Ending?")}));
    EXPECT_EQ(
        used_rows(screen()),
        (Strings{
            "1|So you remeet your friend and tell him about your journey through the "
            "vorn and y",
            "2|ou then",
            "3|you say that you are glad you found him. But you have to leave a letter "
            "to his f",
            "4|uture", "5|GREAT GREAT GREAT Grand son that he will be incountering Brandivel I.",
            "6|            THANKS FOR PLAYING. SEE YA", "8|See Ya. Hope You Injoyed The Vorn."}));
}

// The fights' odds: each outcome in its stated share over many seeded throws.
struct OddsCase {
    // Named in the failure trace, to tell which fight a missed share belongs to.
    const char* fight;
    SceneId scene;
    // Sides of the die that print the same first line are added together, such as 2/5 for two of
    // five, and the shares of a fight sum to 1. The empty string stands for the monster's silent
    // outcome.
    std::vector<std::pair<std::string, double>> shares;  // the row-5 line and its share
};

TEST(FightOdds, EachOutcomeComesInItsShare) {
    const std::vector<OddsCase> fights = {
        {"arena",
         SceneId::ArenaRound,
         {{"The enemy hits your sword making you drop it.", 1.0 / 5},
          {"You swing your hands like crazy and miss him.", 2.0 / 5},
          {"You swing the sword and it slices his stomach.", 1.0 / 5},
          {"You were stabbed and injured but not killed.", 1.0 / 5}}},
        {"monster",
         SceneId::MonsterFight,
         {{"You slice into the monster but you dont kill it.", 4.0 / 9},
          {"", 1.0 / 9},
          {"The monster claws you and he swipes out your face.", 1.0 / 9},
          {"You get a dead center hit in the monsters stomach.", 1.0 / 9},
          {"The monster runs away in fear.", 1.0 / 9},
          {"You cut deep into the monsters stomach and blood", 1.0 / 9}}},
        {"gargoyle",
         SceneId::GargoyleFight,
         {{"You get an advantage on the Gargoyl.", 1.0 / 5},
          {"You get sliced by the gargoyl's dagger.", 1.0 / 5},
          {"Good Shot. You made his head fly through the room.", 1.0 / 5},
          {"You throw a stab but he blocks it and", 2.0 / 5}}},
        {"lizard",
         SceneId::PitBottom,
         {{"You slice off its legs then its tail and you", 1.0 / 2},
          {"You just swing once and you kill it.", 1.0 / 2}}},
    };
    // For a share of one half the standard deviation over 6000 throws is about 0.0065, so the
    // tolerance of 0.025 is nearly four of them. The readings are fixed, so each run gives the
    // same counts.
    constexpr int throws = 6000;
    for (const OddsCase& fight : fights) {
        SCOPED_TRACE(fight.fight);
        std::map<std::string, int> counts;
        for (int i = 0; i < throws; ++i) {
            host::HeadlessHost h;
            // No snapshots are read here; the outcome is taken from the live screen.
            h.set_recording(false);
            Game g(h);
            // Both the clock and the generator get the reading, because the monster fight reseeds
            // from the clock while the others draw from the generator as it stands. The readings
            // run from 100 to about 8319, within one day's seconds.
            const double reading = 100.0 + i * 1.37;
            h.set_clock(reading);
            g.random.seed(reading);
            // Enough returns for the fight that asks most before its outcome shows; the lizard
            // already takes two.
            for (int k = 0; k < 3; ++k)
                h.type_line("");
            // One pass of the fight: stop at the first hand-over after it.
            std::string line;
            try {
                run_scenes(g, Next{fight.scene}, [&](const Next& next) {
                    // The report of the fight's own start is let through. Another scene, or the
                    // same one at a different entry, means the throw has been played out.
                    if (next.scene != fight.scene || next.entry != Entry::start) {
                        // Row 5 has to be read here, before the next scene runs and may clear it.
                        line = HeadlessGame::row(g.screen, 5);
                        // Throwing is the way out of `run_scenes` from inside the callback. The
                        // catch below also takes the shutdown of a used-up script, in which case
                        // `line` stays empty.
                        throw host::Shutdown(0);
                    }
                });
            } catch (const host::Shutdown&) {
            }
            // Text at column 20 has 19 blanks before it, which `substr(19)` drops. An empty row
            // must be handled apart, as `substr(19)` on it would throw.
            ++counts[line.empty() ? "" : line.substr(19)];
        }
        // A line that never came up is counted as 0 by `counts[line]` and so fails its share. An
        // outcome with an unlisted text has no check of its own and shows only by lowering the
        // listed shares.
        for (const auto& [line, share] : fight.shares)
            EXPECT_NEAR(counts[line] / double(throws), share, 0.025) << line;
    }
}

}  // namespace
}  // namespace vorn::game
