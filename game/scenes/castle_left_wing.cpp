/*
 * Leads the player from the dining room past the throne and the spiderwebs to a slab that ends the
 * game. Each scene prints its text, asks, and returns the next scene instead of calling it. An
 * answer must match a listed letter exactly, so "search" is not taken for S. A rejected answer
 * resumes the same scene without a clear, which keeps the error line on row 5 above the text
 * printed again from row 15 or 16.
 */
#include "game/answers.h"
#include "game/scenes/castle_tunes.h"
#include "game/scenes/scenes.h"

namespace vorn::game::scenes {

Result DiningRoom(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 16, 20, "You take a left and come to what looks like a");
    print_at(game, 17, 20, "dinning room. The big round table with tallback");
    print_at(game, 18, 20, "chairs. And one throne over on the other side");
    print_at(game, 19, 20, "of the room. It looks like where the king sat.");
    ask_at(game, 20, 20, "You Can. (S)earch, (L)eave room");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"S", "s"})) return Next{SceneId::ThroneSearch};
    if (is_one_of(answer, {"L", "l"})) return Next{SceneId::CastleHall};
    not_understood(game, "Command Not Understood!!!", 5, 15);
    return Next{SceneId::DiningRoom, Entry::resume};
}

// Any answer moves on. The tune starts after it, so the player can read the text first.
Result ThroneSearch(Game& game, Entry) {
    game.screen.clear();
    print_at(game, 15, 20, "You look around the room and as you walk by");
    print_at(game, 16, 20, "the throne you feel a breeze. You walk over");
    print_at(game, 17, 20, "and pull at the base. You strain your hardest");
    print_at(game, 18, 20, "and it slowely opens.");
    ask_at(game, 19, 20, "Press Return For More");
    play_tune(game, "opening_tune", opening_tune);
    return Next{SceneId::Spiderwebs};
}

Result Spiderwebs(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 15, 20, "You see lots of spiderwebs, Then you think that this is");
    print_at(game, 16, 20, "this might not be a good idea");
    ask_at(game, 17, 20, "Want to (T)urn Back. Or (C)ontinue.");
    const std::string& answer = game.state.answer;
    // Turning back skips the throne and enters the dining room at its start, with a clear screen.
    if (is_one_of(answer, {"T", "t"})) return Next{SceneId::DiningRoom};
    if (is_one_of(answer, {"C", "c"})) return Next{SceneId::SlabTrap};
    // Only the empty answer is told it was not understood; any other shows the scene again.
    if (answer.empty()) not_understood(game, "Command Not Understood!!!!", 5, 20);
    // Resuming prints the same rows over themselves, so after an answer such as "x" the screen
    // keeps whatever else it held.
    return Next{SceneId::Spiderwebs, Entry::resume};
}

// Unlike the death in the arena, a no has to be given as N or n and leads to Goodbye; anything
// else, the empty answer included, asks again.
Result SlabTrap(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 15, 20, "As you walk into the cave you step on a switch");
    print_at(game, 16, 20, "on the floor and a big slab comes crumbling down!!!");
    ask_at(game, 17, 20, "Wanna Play Again.");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"Y", "y"})) return Next{SceneId::GameStart};
    if (is_one_of(answer, {"N", "n"})) return Next{SceneId::Goodbye};
    not_understood(game, "Command Not Understood!!!!", 5, 20);
    return Next{SceneId::SlabTrap, Entry::resume};
}

}  // namespace vorn::game::scenes
