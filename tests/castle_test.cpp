/*
 * Plays the castle's scenes on a scripted host and checks what the player would see and hear. A
 * test queues its answers first and then starts the run, at one scene or from the program's
 * beginning. Afterwards it reads the records the run left: the screens kept at the waits, the
 * sounds with the ticks they began on, and the chain of scenes. Ticks tie these together, because
 * a scene can go on while its sounds are still queued.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene_runner.h"
#include "tests/headless_game.h"
#include "tests/warble_pitches.h"

namespace vorn::game {
namespace {

using testing_support::HeadlessGame;
using testing_support::warble_pitches;

using host::Snapshot;
using host::WaitKind;

// The second and third numbers together are the ticks an entry takes. Six entries of 14 ticks,
// starting on tick 1, put the start of the last one at 1 + 6 * 14 = 85, the tick the junk room
// test counts from.
const std::vector<sound::SoundEntry> opening_entries = {{602, 7, 7},   {753, 7, 7},  {903, 7, 7},
                                                        {1129, 7, 7},  {1355, 7, 7}, {1694, 7, 7},
                                                        {2008, 29, 29}};

// The text at (row, column) of a shown screen, `length` cells long.
std::string at(const Snapshot& s, int row, int column, std::size_t length) {
    // Columns count from 1 but substr counts from 0, so column 20 is index 19. A length that runs
    // past the end of the row is cut short, while a start past it makes substr throw.
    return s.text.row_text(row).substr(static_cast<std::size_t>(column - 1), length);
}
bool blank_row(const Snapshot& s, int row) {
    return s.text.row_text(row).find_first_not_of(' ') == std::string::npos;
}

// A seed whose first throws of roll_die(3) are `rolls`.
double seed_for(std::initializer_list<int> rolls) {
    // Seeds are tried upwards from 0 with no limit, so `rolls` must be a sequence that can occur:
    // a roll outside 1 to 3 would keep the search from ending.
    for (int seed = 0;; ++seed) {
        RandomGenerator random;
        random.seed(seed);
        bool match = true;
        // A draw is scaled by three and cut to a whole number: 0.4 gives 1.2, then 1, and so a
        // roll of 2. Once a roll differs no more are drawn, which does no harm because the next
        // seed gets a new generator.
        for (int roll : rolls)
            match = match && static_cast<int>(random.next() * 3) + 1 == roll;
        if (match) return seed;
    }
}

TEST(CastleGate, EnterStartsTheWarbleAndTheSecondQuestionFollowsThirteenTonesIn) {
    HeadlessGame run;
    run.answer({"", "s"});
    run.run_from(SceneId::CastleGate);

    const Snapshot& first = run.question(0);
    EXPECT_EQ(at(first, 15, 20, 42), "You have come up to an old looking castle.");
    EXPECT_EQ(at(first, 20, 20, 15), "place to look. ");
    EXPECT_EQ(at(first, 21, 18, 6), "  ?   ");
    EXPECT_EQ(first.at.count(), 0);

    const Snapshot& second = run.question(1);
    EXPECT_EQ(at(second, 21, 20, 22), "(S)tay or (G)o back.? ");
    // The first tone begins on tick 1 and a tone lasts 29 ticks, so this is tick 378, where the
    // fourteenth tone begins.
    EXPECT_EQ(second.at, host::HeadlessHost::tick_start(1 + 13 * 29));

    // "s": the hall while 32 tones of the warble still wait.
    const Snapshot& hall = run.question(2);
    EXPECT_TRUE(blank_row(hall, 21));
    EXPECT_EQ(at(hall, 15, 20, 39), "You venture into the castle in the main");
    EXPECT_TRUE(blank_row(hall, 18));
    EXPECT_EQ(at(hall, 19, 20, 26), "Which Way (R)ight,(L)eft? ");
    // Fourteen of the 46 tones have left the queue by now, the one just begun included, which
    // leaves 32.
    EXPECT_EQ(run.game.music.generator().queued(), 32u);

    // The run stopped in the hall with tones still waiting. Unless they are played out here,
    // `taken` lacks the rest of the warble.
    finish_sound(run.game);
    ASSERT_EQ(run.taken.size(), 46u);
    for (std::size_t i = 0; i < 46; ++i) {
        // The cast cuts the quotient and does not round it: a pitch of 908 would give 1314.08 and
        // so a divisor of 1314.
        const auto divisor = static_cast<std::uint16_t>(1193182 / warble_pitches[i]);
        EXPECT_EQ(run.taken[i].entry, (sound::SoundEntry{divisor, 29, 0})) << "tone " << i;
        EXPECT_EQ(run.taken[i].tick, 1 + 29 * i);
    }
    // The loop works from the pitch table itself, so a changed table would still pass there. These
    // fixed divisors pin its two ends.
    EXPECT_EQ(run.taken.front().entry.divisor, 1314);
    EXPECT_EQ(run.taken.back().entry.divisor, 1333);
}

// The refused gate asks again from its start, and so plays the warble again after the first.
TEST(CastleGate, WrongAnswerPlaysTheWarbleAgain) {
    HeadlessGame run;
    // Return passes the first question, the empty answer to the second is refused, and the last
    // Return passes the first question again.
    run.answer({"", "", ""});
    run.run_from(SceneId::CastleGate);
    finish_sound(run.game);
    EXPECT_EQ(run.taken.size(), 92u);
    // The second warble joins the queue behind the first, so its first tone follows the last one
    // with no gap.
    EXPECT_EQ(run.taken[46].tick, run.taken[45].tick + 29);
}

TEST(CastleGate, GoBackLeadsToANewGame) {
    for (std::string_view go : {"G", "g"}) {
        HeadlessGame run;
        run.answer({"", go});
        run.run_from(SceneId::CastleGate);
        EXPECT_EQ(run.chain.at(1), Next{SceneId::GameStart});
    }
}

TEST(CastleRightWing, JunkRoomMovesTheWallForMoveAndGoBackAlike) {
    for (std::string_view answer : {"M", "m", "G", "g"}) {
        HeadlessGame run;
        run.answer({answer});
        run.run_from(SceneId::JunkRoom);
        EXPECT_EQ(run.entries(), opening_entries) << answer;
        const Snapshot& wall = run.question(1);
        EXPECT_TRUE(blank_row(wall, 19));
        EXPECT_EQ(at(wall, 16, 20, 41), "horrible smell comming from down the hole");
        EXPECT_EQ(at(wall, 17, 20, 49), "(C)ontinue down the hole, (R)eturn back to hall? ");
        // The scene goes on 19 ticks after the last D begins.
        EXPECT_EQ(wall.at, host::HeadlessHost::tick_start(85 + 19));
    }
}

TEST(CastleRightWing, WallWrongAnswerRepeatsWithoutTheTuneAndReturnLeadsToTheHall) {
    HeadlessGame run;
    run.answer({"m", "", "R", "R"});
    run.run_from(SceneId::JunkRoom);
    // Seven entries are one tune. It follows the answer given in the junk room, so coming back to
    // that room at the end of the script adds nothing.
    EXPECT_EQ(run.taken.size(), 7u);
    const Snapshot& hall = run.question(3);
    EXPECT_EQ(at(hall, 19, 20, 26), "Which Way (R)ight,(L)eft? ");
    EXPECT_EQ(run.chain.back(), Next{SceneId::JunkRoom});
}

TEST(CastleRightWing, ShaftWhistlesWithItsTextShownThenTheCaveClears) {
    HeadlessGame run;
    run.answer({"anything", "?", "C"});
    run.run_from(SceneId::ShaftRoom);
    EXPECT_EQ(run.taken.size(), 13u);
    const Snapshot* whistling = nullptr;
    // With no break, the loop leaves the last sound wait in `whistling`; the throne test below
    // keeps the first instead.
    for (const Snapshot& s : run.host.snapshots())
        if (s.kind == WaitKind::sound) whistling = &s;
    ASSERT_NE(whistling, nullptr);
    EXPECT_EQ(at(*whistling, 18, 20, 35), "step back then whistle in amazment.");
    const Snapshot& cave = run.question(1);
    EXPECT_TRUE(blank_row(cave, 18));
    EXPECT_EQ(cave.at, host::HeadlessHost::tick_start(1 + 12 * 10));
    EXPECT_EQ(at(cave, 17, 20, 31), "(K)eep moving, (C)limb backup? ");
    EXPECT_EQ(run.chain.back(), Next{SceneId::LumpFight});
}

TEST(CastleRightWing, LumpFightRepeatsOnTwoAndEndsAtTheWord) {
    HeadlessGame run;
    // The seed must be set before the run starts. A roll of 2 brings the swing and another round,
    // and the 1 after it ends the fight.
    run.game.random.seed(seed_for({2, 1}));
    run.answer({"", "", ""});
    run.run_from(SceneId::LumpFight);
    const Snapshot& swing = run.question(1);
    EXPECT_EQ(at(swing, 5, 15, 24), "You get a good swing in.");
    EXPECT_EQ(at(swing, 20, 20, 29), "Pres Return To See Outcome.? ");
    const Snapshot& word = run.question(2);
    EXPECT_EQ(at(word, 5, 15, 40), "You tackle the person and start punching");
    EXPECT_EQ(at(word, 10, 15, 36), "You sigh in relief finding no tatoo.");
    EXPECT_EQ(at(word, 17, 20, 48), "see a word. 'BOTTOM' Your confused about it. But");
    EXPECT_EQ(at(word, 20, 20, 13), "Pres Return? ");
    EXPECT_EQ(run.game.state.dice, 1);
    EXPECT_TRUE(run.reached(SceneId::GameStart));
    EXPECT_EQ(run.game.state.pos_x, 3);
    EXPECT_EQ(run.game.state.pos_y, 3);

    HeadlessGame easy;
    easy.game.random.seed(seed_for({3}));
    easy.answer({""});
    easy.run_from(SceneId::LumpFight);
    EXPECT_EQ(at(easy.question(1), 5, 15, 50),
              "WOW, That was the easiest fight in the whole game.");
}

TEST(CastleLeftWing, ThroneOpensWithTheTuneAndTheWebsTurnBack) {
    HeadlessGame run;
    // The answers go to the hall, the dining room, the "More?" prompt, the webs three times ("x"
    // and the empty line are refused, "t" turns back), then the dining room and the prompt again.
    run.answer({"l", "s", "", "x", "", "t", "S", ""});
    run.run_from(SceneId::CastleHall);
    const auto shown = run.questions();
    EXPECT_EQ(at(*shown[1], 20, 20, 33), "You Can. (S)earch, (L)eave room? ");
    EXPECT_EQ(at(*shown[2], 19, 20, 23), "Press Return For More? ");
    // The tune plays under the throne's text; the webs follow on a cleared screen.
    const Snapshot* throne = nullptr;
    for (const Snapshot& s : run.host.snapshots())
        if (s.kind == WaitKind::sound && !throne) throne = &s;
    ASSERT_NE(throne, nullptr);
    EXPECT_EQ(at(*throne, 18, 20, 21), "and it slowely opens.");
    EXPECT_TRUE(blank_row(*shown[3], 18));
    EXPECT_EQ(at(*shown[3], 17, 20, 37), "Want to (T)urn Back. Or (C)ontinue.? ");
    // "x": printed again over the same places, with no message.
    EXPECT_TRUE(blank_row(*shown[4], 5));
    EXPECT_EQ(at(*shown[4], 17, 20, 37), "Want to (T)urn Back. Or (C)ontinue.? ");
    // "t" back to the dining room, and "S" there plays the tune again.
    EXPECT_EQ(run.entries(7), opening_entries);
    EXPECT_EQ(run.chain.back(), Next{SceneId::Spiderwebs});
}

TEST(CastleLeftWing, DiningRoomLeavesToTheHall) {
    HeadlessGame run;
    run.answer({"L"});
    run.run_from(SceneId::DiningRoom);
    EXPECT_EQ(at(run.question(1), 19, 20, 26), "Which Way (R)ight,(L)eft? ");
}

TEST(CastleLeftWing, SlabTrapAsksToPlayAgain) {
    HeadlessGame run;
    run.answer({"y"});
    run.run_from(SceneId::SlabTrap);
    EXPECT_EQ(at(run.question(0), 17, 20, 19), "Wanna Play Again.? ");
    EXPECT_EQ(run.chain.at(1), Next{SceneId::GameStart});

    HeadlessGame quit;
    quit.answer({"N"});
    EXPECT_TRUE(quit.run_from(SceneId::SlabTrap));
    EXPECT_EQ(quit.chain.back(), Next{SceneId::Goodbye});
    EXPECT_EQ(quit.game.screen.row_text(1).substr(0, 34), "See Ya. Hope You Injoyed The Vorn.");
}

// From the start of the program to the castle's cell at (5, 5).
void walk_to_castle(host::HeadlessHost& host) {
    for (std::string_view line : {"N", "N", "n"})
        host.type_line(line);
    // The player starts at (3, 3); two steps east and two south make (5, 5). These are single key
    // presses, while the answers before them are whole lines.
    for (std::string_view key : {"e", "e", "s", "s"})
        host.type(key);
}

TEST(CastleProgramEnd, QueuedWarblePlaysOutBeforeTheProgramEnds) {
    HeadlessGame run;
    walk_to_castle(run.host);
    // Return and "g" leave the gate for a new game, where "Q" and "y" then end the program with
    // most of the warble still queued.
    for (std::string_view line : {"", "g"})
        run.host.type_line(line);
    run.host.type("Q");
    run.host.type_line("y");
    std::uint64_t at_gate = 0;
    run_game(run.game, [&](const Next& next) {
        if (next.scene == SceneId::CastleGate) at_gate = run.now();
    });
    // The second question came 378 ticks after the gate, but the end waits for the whole warble: 1
    // + 46 * 29 = 1335 ticks.
    EXPECT_EQ(run.now() - at_gate, 1u + 46 * 29);
    EXPECT_TRUE(run.game.music.generator().idle());
}

TEST(CastleProgramEnd, ShutdownDoesNotWaitForSound) {
    HeadlessGame run;
    walk_to_castle(run.host);
    // Only the gate's first question gets an answer, so the script runs out at the second one and
    // the host throws Shutdown.
    run.host.type_line("");
    std::uint64_t at_gate = 0;
    EXPECT_THROW(run_game(run.game,
                          [&](const Next& next) {
                              if (next.scene == SceneId::CastleGate) at_gate = run.now();
                          }),
                 host::Shutdown);
    // The clock stands at the tick of the second question, 378, with tones still queued, so
    // nothing was played out on the way out.
    EXPECT_EQ(run.now() - at_gate, 1u + 13 * 29);
    EXPECT_FALSE(run.game.music.generator().idle());
}

}  // namespace
}  // namespace vorn::game
