// A question refuses an answer it does not know in one way: the screen it was asked on comes
// back as it was, with the scene's own message on row 5 (its marks and column differ from scene
// to scene) or with none, and the cursor waits where the answer goes.
#include <gtest/gtest.h>

#include <algorithm>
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
    std::size_t asked;     // the question that is refused, counted from 0
    std::size_t refused;   // the question shown after the refusal
    std::string question;  // the question's row as `used_rows` reads it
    const char* message;   // the message on row 5, or null for none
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
    std::vector<std::string> expected = HeadlessGame::used_rows(asked);
    ASSERT_NE(std::find(expected.begin(), expected.end(), c.question), expected.end())
        << "the question as first asked";
    if (c.message != nullptr)
        expected.insert(expected.begin(), "5|" + HeadlessGame::at(c.message_column, c.message));
    EXPECT_EQ(HeadlessGame::used_rows(refused), expected);
    EXPECT_EQ(refused.cursor_row(), asked.cursor_row());
    EXPECT_EQ(refused.cursor_column(), asked.cursor_column());
    EXPECT_TRUE(refused.cursor_shown());
}

std::string row_at(int row, int column, const std::string& text) {
    return std::to_string(row) + "|" + HeadlessGame::at(column, text);
}

const char* const plain = "Command Not Understood";

INSTANTIATE_TEST_SUITE_P(
    Game, Refusals,
    ::testing::Values(Refusal{"colour_question",
                              std::nullopt,
                              {"maybe"},
                              0,
                              1,
                              row_at(10, 25, "Would You Like Color??"),
                              "Command Not Understood!!",
                              5},
                      Refusal{"colour_question_twice",
                              std::nullopt,
                              {"maybe", ""},
                              0,
                              2,
                              row_at(10, 25, "Would You Like Color??"),
                              "Command Not Understood!!",
                              5},
                      Refusal{"credits_question",
                              std::nullopt,
                              {"N", ""},
                              1,
                              2,
                              row_at(10, 25, "Would You Like To See The Credits??"),
                              plain,
                              5},
                      Refusal{"mountain_door_capitals",
                              SceneId::MountainDoor,
                              {"Continue"},
                              0,
                              1,
                              row_at(16, 20, "You Command?"),
                              plain,
                              20},
                      Refusal{"mountain_door_mixed",
                              SceneId::MountainDoor,
                              {"Open Door"},
                              0,
                              1,
                              row_at(16, 20, "You Command?"),
                              plain,
                              20},
                      Refusal{"key_choice",
                              SceneId::KeyChoice,
                              {"triangle"},
                              0,
                              1,
                              row_at(15, 20, "What key would you like to try.?"),
                              "Command Not Understood!!!.",
                              20},
                      Refusal{"key_choice_capital",
                              SceneId::KeyChoice,
                              {"Triangle"},
                              0,
                              1,
                              row_at(15, 20, "What key would you like to try.?"),
                              "Command Not Understood!!!.",
                              20},
                      Refusal{"key_choice_quit_declined",
                              SceneId::KeyChoice,
                              {"QUIT", "no"},
                              0,
                              2,
                              row_at(15, 20, "What key would you like to try.?"),
                              "Command Not Understood!!!.",
                              20},
                      Refusal{"key_choice_quit_cleared",
                              SceneId::KeyChoice,
                              {"QUIT", "maybe"},
                              1,
                              2,
                              row_at(15, 20, "Are You Sure You Want To Quit The Game?"),
                              nullptr,
                              0},
                      Refusal{"key_choice_quit_empty",
                              SceneId::KeyChoice,
                              {"QUIT", ""},
                              1,
                              2,
                              row_at(15, 20, "Are You Sure You Want To Quit The Game?"),
                              "Command Not Understood!!!",
                              20},
                      Refusal{"gargoyle_room",
                              SceneId::GargoyleRoom,
                              {"Yes"},
                              0,
                              1,
                              row_at(17, 20, "Do you want to fight?"),
                              nullptr,
                              0},
                      Refusal{"hole_choice",
                              SceneId::HoleChoice,
                              {"x"},
                              0,
                              1,
                              row_at(17, 20, "(C)limb out, (S)earch the area?"),
                              "Command Not Understood!!!!",
                              20},
                      Refusal{"castle_gate",
                              SceneId::CastleGate,
                              {"", ""},
                              0,
                              2,
                              row_at(21, 20, "?"),
                              "Command Not Understood!!!!",
                              15},
                      Refusal{"castle_hall",
                              SceneId::CastleHall,
                              {"x"},
                              0,
                              1,
                              row_at(19, 20, "Which Way (R)ight,(L)eft?"),
                              "Command Not Understood!!!",
                              15},
                      Refusal{"junk_room",
                              SceneId::JunkRoom,
                              {"x"},
                              0,
                              1,
                              row_at(19, 20, "(M)ove wall, (G)o back to main hall?"),
                              nullptr,
                              0},
                      Refusal{"opened_wall",
                              SceneId::JunkRoom,
                              {"m", ""},
                              1,
                              2,
                              row_at(17, 20, "(C)ontinue down the hole, (R)eturn back to hall?"),
                              "Command Not Understood!!!!",
                              15},
                      Refusal{"cave_corner",
                              SceneId::ShaftRoom,
                              {"", "?"},
                              1,
                              2,
                              row_at(17, 20, "(K)eep moving, (C)limb backup?"),
                              "Command Not Understood!!!!",
                              15},
                      Refusal{"dining_room",
                              SceneId::DiningRoom,
                              {""},
                              0,
                              1,
                              row_at(20, 20, "You Can. (S)earch, (L)eave room?"),
                              "Command Not Understood!!!",
                              15},
                      Refusal{"spiderwebs",
                              SceneId::Spiderwebs,
                              {""},
                              0,
                              1,
                              row_at(17, 20, "Want to (T)urn Back. Or (C)ontinue.?"),
                              "Command Not Understood!!!!",
                              20},
                      Refusal{"slab_trap",
                              SceneId::SlabTrap,
                              {"yes"},
                              0,
                              1,
                              row_at(17, 20, "Wanna Play Again.?"),
                              "Command Not Understood!!!!",
                              20}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::game
