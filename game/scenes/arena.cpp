/*
 * Runs the arena as a loop of two scenes: the menu takes a choice, the round rolls its outcome and
 * hands back to the menu unless the player dies. The choice of enemy does not affect the round,
 * which looks only at the die. Outcomes and error lines are printed on row 5, above the menu, and
 * the menu is then resumed without a clear so that they stay visible.
 */
#include "game/answers.h"
#include "game/scenes/scenes.h"

namespace vorn::game::scenes {

Result ArenaMenu(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 10, 20, "You Have A Choice.");
    print_at(game, 11, 20, "Fight A Demon.");
    print_at(game, 12, 20, "Fight A Fighter.");
    print_at(game, 13, 20, "Fight A Magician.");
    print_at(game, 14, 20, "Fight A Theif.");
    print_at(game, 15, 20, "Quit Back To Where You Where.");
    game.screen.locate(16, 20);
    game.screen.print_text("What Will You Do. Your Last Choise Was");
    // Must come before ask(), which overwrites the answer. On a first visit this is the answer to
    // a question from an earlier scene.
    game.screen.print_text(game.state.answer);
    game.screen.end_line();
    game.screen.locate(17, 20);
    ask(game, "(D)emon,(F)ighter,(M)agician,(T)heif?");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"D", "d", "F", "f", "M", "m", "T", "t"}))
        return Next{SceneId::ArenaRound};
    if (is_one_of(answer, {"Q", "q"})) return Next{SceneId::PositionReport};
    not_understood(game, "Command Not Understood!!!!!", 5, 20);
    return Next{SceneId::ArenaMenu, Entry::resume};
}

Result ArenaRound(Game& game, Entry) {
    game.state.dice = roll_die(game, 5);
    game.screen.clear();
    // Of the five equally likely rolls, 1 kills the player, 3 and 4 have their own lines, and 2
    // and 5 share the default.
    switch (game.state.dice) {
        case 1:
            break;
        case 3:
            print_at(game, 5, 20, "You swing the sword and it slices his stomach.");
            break;
        case 4:
            print_at(game, 5, 20, "You were stabbed and injured but not killed.");
            break;
        default:
            print_at(game, 5, 20, "You swing your hands like crazy and miss him.");
            break;
    }
    if (game.state.dice != 1) return Next{SceneId::ArenaMenu, Entry::resume};
    print_at(game, 5, 20, "The enemy hits your sword making you drop it.");
    print_at(game, 6, 20, "and he kills you!!!!");
    game.screen.locate(8, 20);
    ask(game, "Would you like to play again");
    if (is_one_of(game.state.answer, {"Y", "y"})) return Next{SceneId::GameStart};
    // Any answer but Y or y counts as a no, the empty one included.
    return Next{SceneId::TextColorMenu};
}

}  // namespace vorn::game::scenes
