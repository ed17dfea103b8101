/*
 * Follows the square key into the gargoyle's room and both keys down into the pit, up to the climb
 * back to the start of the game. Fights are settled by a die kept in the game state, and no roll
 * here ends the game: a round is either repeated or leads onward. Story text sits from row 15 down
 * and outcomes from row 5, so a scene that does not clear the screen keeps the previous outcome in
 * view. Whether a scene clears for itself therefore matters to the scenes that lead to it.
 */
#include "game/answers.h"
#include "game/scenes/scenes.h"

namespace vorn::game::scenes {

Result GargoyleRoom(Game& game, Entry) {
    game.screen.clear();
    print_at(game, 15, 20, "The Lock Clicks Open.");
    print_at(game, 16, 20, "You walk into the room and a Gargoyl attacks you!!!");
    ask_at(game, 17, 20, "Do you want to fight");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"YES", "yes", "Y", "y"})) return Next{SceneId::GargoyleFight};
    if (is_one_of(answer, {"NO", "no", "N", "n"})) return Next{SceneId::GargoyleRetreat};
    // The room's own clear wipes this message at once.
    not_understood(game, "Command Not Understood!!!", 5, 20);
    return Next{SceneId::GargoyleRoom};
}

Result GargoyleRetreat(Game& game, Entry) {
    game.screen.clear();
    print_at(game, 5, 20, "You retreat back, And slam the door.");
    print_at(game, 6, 20, "Wise dicision. Its hard to kill a Gargoyl.");
    print_at(game, 7, 20, "Only and experianced fighter would kill it.");
    // Resuming keeps KeyChoice from clearing, so these three lines stay above its question on row
    // 15.
    return Next{SceneId::KeyChoice, Entry::resume};
}

Result GargoyleFight(Game& game, Entry entry) {
    // Later rounds come in with resume and keep the last outcome on rows 5 to 7 while the prompt
    // is printed again on rows 15 and 16.
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 15, 20, "You approach the Gargoyl and begin to fight him.");
    ask_at(game, 16, 20, "Press Enter To See Outcome.");
    game.state.dice = roll_die(game, 5);
    // Takes away the previous round's outcome before the new one is printed on the same rows;
    // without it a shorter line would leave the tail of a longer one behind.
    game.screen.clear();
    switch (game.state.dice) {
        case 1:
            print_at(game, 5, 20, "You get an advantage on the Gargoyl.");
            print_at(game, 6, 20, "You stab him in the chest.");
            print_at(game, 7, 20, "But it still lives.");
            break;
        case 2:
            print_at(game, 5, 20, "You get sliced by the gargoyl's dagger.");
            print_at(game, 6, 20, "As you see blood oooozing down your legs");
            print_at(game, 7, 20, "you think that this is it.");
            break;
        case 3:
            print_at(game, 5, 20, "Good Shot. You made his head fly through the room.");
            print_at(game, 6, 20, "You then bandage up your self and slowly recover.");
            // Only a 3 leaves the fight. TreasureRoom does not clear, so the victory text remains
            // above its story.
            return Next{SceneId::TreasureRoom};
        // Any other roll, such as 4, is a blocked stab, and like 1 and 2 it goes on to another
        // round.
        default:
            print_at(game, 5, 20, "You throw a stab but he blocks it and");
            print_at(game, 6, 20, "he puts a big cut on your face.");
            print_at(game, 7, 20, "You retreat and get ready for another attack.");
            break;
    }
    return Next{SceneId::GargoyleFight, Entry::resume};
}

Result TreasureRoom(Game& game, Entry) {
    print_at(game, 15, 20, "You then walk into the room and see lots of");
    print_at(game, 16, 20, "golden mugs and weapons. You think to yourself");
    print_at(game, 17, 20, "Wow this must be worth a fortune.");
    print_at(game, 18, 20, "Then you step on a button on the floor and a trap");
    print_at(game, 19, 20, "door opens up and you fall into a deep pit.");
    ask_at(game, 20, 20, "Press return for more");
    return Next{SceneId::PitBottom};
}

// Both the round key's trapdoor and the treasure room's pit end here. The story takes two pages,
// with a clear between them because they use the same rows.
Result PitBottom(Game& game, Entry) {
    game.screen.clear();
    print_at(game, 15, 20, "You come to your sences after that long drop");
    print_at(game, 16, 20, "You glance around and survey the area. You notice");
    print_at(game, 17, 20, "that there are alot of skeletons lying around");
    print_at(game, 18, 20, "with rats crawling in and out of the rib cages.");
    print_at(game, 19, 20, "You then notice this lizard like animal comes");
    ask_at(game, 20, 20, "Press Return For More");
    game.screen.clear();
    print_at(game, 15, 20, "out after you. You will have to fight. There Is");
    print_at(game, 16, 20, "no escape.");
    ask_at(game, 17, 20, "Press Return To See Outcome");
    // The roll picks only the wording of the kill; both results go on to Scavenge.
    game.state.dice = roll_die(game, 2);
    if (game.state.dice == 1) {
        print_at(game, 5, 20, "You slice off its legs then its tail and you");
        print_at(game, 6, 20, "let it sit there and suffer, Then you chop");
        print_at(game, 7, 20, "off its head and it dies.");
    } else {
        game.screen.clear();
        print_at(game, 5, 20, "You just swing once and you kill it.");
    }
    return Next{SceneId::Scavenge};
}

Result Scavenge(Game& game, Entry) {
    print_at(game, 15, 20, "After that battle you scavage the area");
    print_at(game, 16, 20, "and find some old meat. It dont taste to good");
    print_at(game, 17, 20, "but it fills you up for awhile.");
    print_at(game, 18, 20, "Then you look for a way out. You find a hole");
    print_at(game, 19, 20, "with strange light comming through.");
    ask_at(game, 20, 20, "Hit Return For More.");
    // HoleChoice prints without clearing, so the scavenging text has to go before the hand-over.
    game.screen.clear();
    return Next{SceneId::HoleChoice};
}

Result HoleChoice(Game& game, Entry) {
    print_at(game, 15, 20, "You can climb through it or search the area");
    print_at(game, 16, 20, "some more.");
    ask_at(game, 17, 20, "(C)limb out, (S)earch the area");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"C", "c"})) return Next{SceneId::ClimbOut};
    if (is_one_of(answer, {"S", "s"})) return Next{SceneId::StoneTrap};
    not_understood(game, "Command Not Understood!!!!", 5, 20);
    // No resume entry is needed to keep the refusal visible, as this scene ignores its entry and
    // never clears.
    return Next{SceneId::HoleChoice};
}

Result StoneTrap(Game& game, Entry) {
    game.screen.clear();
    print_at(game, 15, 20, "You walk around and find a stone that");
    print_at(game, 16, 20, "looks funny. Being the curious person you");
    print_at(game, 17, 20, "are you pick it up. It sets off some kind");
    print_at(game, 18, 20, "of triggering system. The roof comes down");
    print_at(game, 19, 20, "on you and it smashes you into billions of");
    print_at(game, 20, 20, "pieces.");
    ask_at(game, 21, 20, "Press Return");
    // The player is not sent back to the start for this death: the screen is wiped, one line is
    // left on row 5, and HoleChoice asks its question again below it.
    game.screen.clear();
    print_at(game, 5, 20, "Now lets back up a min. Rethink that idea.");
    return Next{SceneId::HoleChoice};
}

Result ClimbOut(Game& game, Entry) {
    print_at(game, 15, 20, "You climb out and come to the beginning");
    print_at(game, 16, 20, "of the game. But you come out more experianced");
    // The word is only shown; this scene stores nothing, so the player has to remember it.
    print_at(game, 17, 20, "You notice a word on the slab of concret. 'RIGHT'");
    ask_at(game, 18, 20, "Press Return");
    // GameStart puts the player back at 3,3 and lays the map out afresh.
    return Next{SceneId::GameStart};
}

}  // namespace vorn::game::scenes
