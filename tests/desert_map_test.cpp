/*
 * Drives the desert map with scripted keys and compares the screens and the player's position with
 * what is expected. Most tests queue keys, run from a scene until the script is used up, and look
 * at the screen of the last wait; one calls the map scene directly. Keys must be queued before the
 * run starts. Position, map and answers live in the game's state, which some tests set by hand to
 * begin somewhere other than (3, 3).
 */
#include <gtest/gtest.h>

#include "game/scenes/scenes.h"
#include "headless_game.h"

namespace vorn::game {
namespace {

using Strings = std::vector<std::string>;

// The fixture is itself a headless game, so tests use `host`, `game` and `chain` directly, and
// each test gets a new one.
struct DesertMap : ::testing::Test, testing_support::HeadlessGame {
    // Runs from a new game with `keys` pressed one at a time on the map.
    void walk(std::string_view keys) {
        for (char key : keys)
            host.type(std::string(1, key));
        run_from(Next{SceneId::GameStart});
    }
    // The map screen as the last key wait saw it.
    const console::TextScreen& map() const { return last_question(); }
};

TEST_F(DesertMap, StartScreenAtThreeThree) {
    walk("");
    Strings want;
    // A map cell is two characters, a blank and a glyph, so ten cells fill columns 1 to 20 of a
    // row.
    for (int y = 1; y <= 10; ++y) {
        std::string line;
        for (int x = 1; x <= 10; ++x) {
            if (x == 3 && y == 3)
                line += " *";
            else if (x == 5 && y == 5)
                line += " $";
            else if (x == 3 && y == 6)
                line += " E";
            else
                line += " D";
        }
        want.push_back(std::to_string(y) + "|" + line);
    }
    want.back().pop_back();  // row 10's trailing blank stands alone on row 11
    want.back() += "D";
    want.push_back("12|Your In A Desert.");
    want.push_back("13|you are at     3             3");
    want.push_back("14|Where do you want to go, Sir? (N,S,E,W,F,Q)");
    want.push_back("15|(N)orth,(S)outh,(E)ast,(W)est,(F)ight,(B)oss,(Q)uit.");
    EXPECT_EQ(used_rows(map()), want);
    EXPECT_EQ(map().row_text(10).substr(0, 21), " D D D D D D D D D D ");
    EXPECT_EQ(map().row_text(11).substr(0, 2), "  ");
    EXPECT_EQ(map().row_text(9).substr(20, 1), " ");
    EXPECT_FALSE(map().cursor_shown());
    // The menu is on row 15 and ends its line, which leaves the cursor on the row below.
    EXPECT_EQ(map().cursor_row(), 16);
}

struct WalkCase {
    const char* keys;
    long long x, y;
    const char* position_line;
};

class Walking : public DesertMap, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, KeysMoveThePlayer) {
    walk(GetParam().keys);
    EXPECT_EQ(game.state.pos_x, GetParam().x);
    EXPECT_EQ(game.state.pos_y, GetParam().y);
    EXPECT_EQ(row(map(), 13), GetParam().position_line);
}

// Only small letters move the player, and nothing stops them at the edge: four steps north of 3
// give -1, thirteen west give -10. A minus sign takes the cell before the digits, which is blank
// for other numbers, so the second number keeps its column.
INSTANTIATE_TEST_SUITE_P(
    DesertMap, Walking,
    ::testing::Values(WalkCase{"s", 3, 4, "you are at     3             4"},
                      WalkCase{"e", 4, 3, "you are at     4             3"},
                      WalkCase{"w", 2, 3, "you are at     2             3"},
                      WalkCase{"n", 3, 2, "you are at     3             2"},
                      WalkCase{"NSEWFxz", 3, 3, "you are at     3             3"},
                      WalkCase{"nnn", 3, 0, "you are at     3             0"},
                      WalkCase{"nnnn", 3, -1, "you are at     3            -1"},
                      WalkCase{"wwwwwwwwwwwww", -10, 3, "you are at    -10            3"}));

TEST_F(DesertMap, OffTheMapNoPlayerGlyphAndStillDesert) {
    // Four steps north lead to y = -1, a row the map does not have. Drawing must go on without a
    // star, and the place still counts as desert.
    walk("nnnn");
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(map().row_text(r).find('*'), std::string::npos);
    EXPECT_EQ(row(map(), 12), "Your In A Desert.");
}

TEST_F(DesertMap, ArrowKeysAndUnknownKeysAreIgnored) {
    // An arrow key arrives as character 0 with a scan code. Had it moved the player west, x would
    // be 2 at the end.
    host.press({0, console::keys::scan_left});
    host.type("s");
    run_from(Next{SceneId::GameStart});
    EXPECT_EQ(game.state.pos_y, 4);
    EXPECT_EQ(game.state.pos_x, 3);
}

TEST_F(DesertMap, BossScreenStaysUntilAMapKey) {
    host.type("B");
    // The boss screen's prompt reads a whole line, unlike the map, which takes single keys.
    host.type_line("dir");
    host.type("x");  // no map key: the boss screen stays
    host.type("s");
    run_from(Next{SceneId::GameStart});
    const auto asked = questions();
    // The four waits are the map, the prompt, and the key waits before and after "x". The check
    // guards the indexing below.
    ASSERT_GE(asked.size(), 4u);
    EXPECT_EQ(used_rows(asked[1]->text), Strings{"1|A:>?"});
    EXPECT_EQ(used_rows(asked[2]->text), Strings{"1|A:>? dir"});
    EXPECT_EQ(asked[2]->text.cursor_row(), 2);
    EXPECT_EQ(used_rows(asked[3]->text), Strings{"1|A:>? dir"});
    EXPECT_EQ(game.state.answer, "dir");
    // "B" moved the player up one row; "s" brings them back.
    EXPECT_EQ(game.state.pos_y, 3);
    // The cell of x = 3 starts at index (3 - 1) * 2 = 4 of the row.
    EXPECT_EQ(map().row_text(3).substr(4, 2), " *");
}

TEST_F(DesertMap, HutIsEnteredWhenSteppedOn) {
    walk("eeeeeeesssssss");  // east to (10, 3), then south to (10, 10)
    EXPECT_EQ(chain.back().scene, SceneId::Hut);
    EXPECT_EQ(row(last_question(), 15), at(20, "You now come to this little hut with"));
}

TEST_F(DesertMap, MapDrawnOnTheHutShowsThePlayerAndNoExtraLineEnd) {
    // The hut's cell is set by hand and the scene is called directly, so no walk or earlier screen
    // affects the rows checked.
    game.state.pos_x = 10;
    game.state.pos_y = 10;
    game.state.desert_map[10][10] = SiteCode::hut;
    EXPECT_EQ(scenes::MapView(game, Entry::start), (Next{SceneId::Hut}));
    // The star takes the place of the hut's own glyph in the tenth cell; the last character
    // compared is the blank after it.
    EXPECT_EQ(screen().row_text(10).substr(0, 21), " D D D D D D D D D * ");
    EXPECT_EQ(row(screen(), 11), "");
    EXPECT_EQ(screen().cursor_row(), 11);
}

TEST_F(DesertMap, ArenaQuitReportsUnderTheArenaOneRowUp) {
    game.state.pos_x = 3;
    game.state.pos_y = 7;
    // "f" is a key on the map, while the arena's question takes a line, so "Q" needs type_line.
    host.type("f");
    host.type_line("Q");
    run_from(Next{SceneId::PositionReport});
    EXPECT_EQ(row(screen(), 17), at(20, "(D)emon,(F)ighter,(M)agician,(T)heif?? Q"));
    // The player began at y = 7, so the 6 here is the step up that comes with quitting the arena.
    EXPECT_EQ(row(screen(), 18), "you are at     3             6");
    EXPECT_FALSE(reached(SceneId::MountainDoor));
    EXPECT_EQ(chain.back().scene, SceneId::KeyWait);
}

}  // namespace
}  // namespace vorn::game
