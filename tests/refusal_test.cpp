// A question refuses an answer it does not know in one way: the screen it was asked on comes
// back as it was, with the scene's own message on row 5 (its marks and column differ from scene
// to scene) or with none, and the cursor waits where the answer goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "headless_game.h"

namespace vorn::game {
namespace {

using testing_support::HeadlessGame;

struct Refusal {
    const char* name;
    std::optional<SceneId> from;  // none: the program's start after the title
    std::vector<std::string_view> answers;
    std::size_t asked;    // the question that is refused, counted from 0
    std::size_t refused;  // the question shown after the refusal
    int row;              // where the question stands
    int column;
    const char* question;
    const char* marks;  // after "Command Not Understood" on row 5; null for no message
    int message_column;
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, ShowTheQuestionAgainUnderTheScenesMessage) {
    const Refusal& c = GetParam();
    HeadlessGame run;
    run.answer(c.answers);
    if (c.from) {
        run.run_from(*c.from);
    } else {
        run.run_flow();
    }
    ASSERT_GT(run.questions().size(), c.refused);
    const console::TextScreen& asked = run.question(c.asked).text;
    const console::TextScreen& refused = run.question(c.refused).text;
    EXPECT_EQ(HeadlessGame::row(asked, c.row), HeadlessGame::at(c.column, c.question));
    std::vector<std::string> expected = HeadlessGame::used_rows(asked);
    if (c.marks != nullptr)
        expected.insert(expected.begin(),
                        "5|" + HeadlessGame::at(c.message_column,
                                                std::string("Command Not Understood") + c.marks));
    EXPECT_EQ(HeadlessGame::used_rows(refused), expected);
    EXPECT_EQ(refused.cursor_row(), asked.cursor_row());
    EXPECT_EQ(refused.cursor_column(), asked.cursor_column());
    EXPECT_TRUE(refused.cursor_shown());
}

constexpr std::optional<SceneId> start = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Game, Refusals, ::testing::Values(
    Refusal{"colour_question", start, {"maybe"}, 0, 1,
            10, 25, "Would You Like Color??", "!!", 5},
    Refusal{"colour_question_twice", start, {"maybe", ""}, 0, 2,
            10, 25, "Would You Like Color??", "!!", 5},
    Refusal{"credits_question", start, {"N", ""}, 1, 2,
            10, 25, "Would You Like To See The Credits??", "", 5},
    Refusal{"mountain_door_capitals", SceneId::MountainDoor, {"Continue"}, 0, 1,
            16, 20, "You Command?", "", 20},
    Refusal{"mountain_door_mixed", SceneId::MountainDoor, {"Open Door"}, 0, 1,
            16, 20, "You Command?", "", 20},
    Refusal{"key_choice", SceneId::KeyChoice, {"triangle"}, 0, 1,
            15, 20, "What key would you like to try.?", "!!!.", 20},
    Refusal{"key_choice_capital", SceneId::KeyChoice, {"Triangle"}, 0, 1,
            15, 20, "What key would you like to try.?", "!!!.", 20},
    Refusal{"key_choice_quit_declined", SceneId::KeyChoice, {"QUIT", "no"}, 0, 2,
            15, 20, "What key would you like to try.?", "!!!.", 20},
    Refusal{"key_choice_quit_cleared", SceneId::KeyChoice, {"QUIT", "maybe"}, 1, 2,
            15, 20, "Are You Sure You Want To Quit The Game?", nullptr, 0},
    Refusal{"key_choice_quit_empty", SceneId::KeyChoice, {"QUIT", ""}, 1, 2,
            15, 20, "Are You Sure You Want To Quit The Game?", "!!!", 20},
    Refusal{"gargoyle_room", SceneId::GargoyleRoom, {"Yes"}, 0, 1,
            17, 20, "Do you want to fight?", nullptr, 0},
    Refusal{"hole_choice", SceneId::HoleChoice, {"x"}, 0, 1,
            17, 20, "(C)limb out, (S)earch the area?", "!!!!", 20},
    Refusal{"castle_gate", SceneId::CastleGate, {"", ""}, 0, 2,
            21, 20, "?", "!!!!", 15},
    Refusal{"castle_hall", SceneId::CastleHall, {"x"}, 0, 1,
            19, 20, "Which Way (R)ight,(L)eft?", "!!!", 15},
    Refusal{"junk_room", SceneId::JunkRoom, {"x"}, 0, 1,
            19, 20, "(M)ove wall, (G)o back to main hall?", nullptr, 0},
    Refusal{"opened_wall", SceneId::JunkRoom, {"m", ""}, 1, 2,
            17, 20, "(C)ontinue down the hole, (R)eturn back to hall?", "!!!!", 15},
    Refusal{"cave_corner", SceneId::ShaftRoom, {"", "?"}, 1, 2,
            17, 20, "(K)eep moving, (C)limb backup?", "!!!!", 15},
    Refusal{"dining_room", SceneId::DiningRoom, {""}, 0, 1,
            20, 20, "You Can. (S)earch, (L)eave room?", "!!!", 15},
    Refusal{"spiderwebs", SceneId::Spiderwebs, {""}, 0, 1,
            17, 20, "Want to (T)urn Back. Or (C)ontinue.?", "!!!!", 20},
    Refusal{"slab_trap", SceneId::SlabTrap, {"yes"}, 0, 1,
            17, 20, "Wanna Play Again.?", "!!!!", 20}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace vorn::game
