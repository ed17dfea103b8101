/*
 * Plays the mountain from the door in its side, through a dice fight with a monster, to the locked
 * door and its ring of keys. Each scene prints at fixed rows, reads the player's reply from the
 * shared answer in the game state and names the next scene. The entry value tells a scene how it
 * was reached: a start clears the screen or adds an opening line, while a resume leaves the
 * previous outcome or refusal on row 5 and below, above the repeated question.
 */
#include "game/answers.h"
#include "game/scenes/scenes.h"

namespace vorn::game::scenes {

Result MountainDoor(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 12, 20, "You have come to this mountain, In the side of");
    print_at(game, 13, 20, "it there seems to be a door. What would you like");
    print_at(game, 14, 20, "To do.");
    print_at(game, 15, 20, "You Can Try To Open It. Or continue with game.");
    ask_at(game, 16, 20, "You Command");
    const std::string& answer = game.state.answer;
    // The player still stands on the mountain's cell, so going to MapView would bring him straight
    // back to this door; the position report skips that look at the map.
    if (is_one_of(answer, {"continue", "CONTINUE"})) return Next{SceneId::PositionReport};
    if (is_one_of(answer, {"OPEN DOOR", "open door"})) return Next{SceneId::DoorOpening};
    not_understood(game, "Command Not Understood", 5, 20);
    return Next{SceneId::MountainDoor, Entry::resume};
}

Result DoorOpening(Game& game, Entry) {
    rising_line(
        game, "_________________________________________________________ The Door Slowly Opens", 1);
    return Next{SceneId::MonsterFight};
}

Result MonsterFight(Game& game, Entry entry) {
    constexpr std::string_view slice = "You slice into the monster but you dont kill it.";
    if (entry == Entry::start) game.screen.clear();
    // Each round seeds the generator again, before the prompt, so the time spent waiting at the
    // prompt does not alter the seed.
    game.random.seed(game.host.seconds_since_midnight());
    print_at(game, 15, 20, "There is a monster waiting for you inside the room.");
    ask_at(game, 16, 20, "You will have to fight.   Push return to see outcome.");
    const int dice = game.state.dice = roll_die(game, 9);
    // A 2 returns before the clear below, so the round is simply asked again with the screen as it
    // was.
    if (dice == 2) return Next{SceneId::MonsterFight, Entry::resume};
    game.screen.clear();
    switch (dice) {
        case 3:
            print_at(game, 5, 20, "The monster claws you and he swipes out your face.");
            return Next{SceneId::MonsterReplay};
        case 4:
            print_at(game, 5, 20, "You get a dead center hit in the monsters stomach.");
            print_at(game, 6, 20, "But he still lives!");
            return Next{SceneId::MonsterFight, Entry::resume};
        case 5:
            print_at(game, 5, 20, "The monster runs away in fear.");
            // The flight entry makes CaveCorridor leave out its line about the dead body, since
            // this monster ran away; the kill on a 9 uses start to get that line.
            return Next{SceneId::CaveCorridor, Entry::flight};
        case 9:
            print_at(game, 5, 20, "You cut deep into the monsters stomach and blood");
            print_at(game, 6, 20, "comes gushing out. You try to dodge it but some");
            print_at(game, 7, 20, "splashes 2onto you. In a last breath the monster");
            print_at(game, 8, 20, "Falls over DEAD.");
            return Next{SceneId::CaveCorridor, Entry::start};
        // Rolls without a case of their own, such as 6, wound the monster and lead to another
        // round.
        default:
            print_at(game, 5, 20, slice);
            return Next{SceneId::MonsterFight, Entry::resume};
    }
}

Result MonsterReplay(Game& game, Entry) {
    // No clear here: the text of the fatal blow on row 5 stays above the question.
    ask_at(game, 15, 20, "Want To Play Again");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"Y", "y"})) return Next{SceneId::GameStart};
    if (is_one_of(answer, {"N", "n"})) return Next{SceneId::Goodbye};
    not_understood(game, "Command Not Understood!!!!!", 5, 20);
    return Next{SceneId::MonsterReplay, Entry::resume};
}

Result CaveCorridor(Game& game, Entry entry) {
    if (entry == Entry::start) print_at(game, 15, 20, "You walk past the dead corps.");
    print_at(game, 16, 20, "You continue down the");
    print_at(game, 17, 20, "cave. You come to a door that has a keyhole. You");
    print_at(game, 18, 20, "jiggle the doorknob but in dismay find it locked");
    print_at(game, 19, 20, "up tight. But then you look down and see what");
    print_at(game, 20, 20, "looks like a key ring. You pick it up.");
    print_at(game, 21, 20, "There are three keys. A round one. A Square one");
    print_at(game, 22, 20, "and a triangle one.");
    ask_at(game, 23, 20, "Press Return To Try The Keys");
    return Next{SceneId::KeyChoice};
}

Result KeyChoice(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    ask_at(game, 15, 20, "What key would you like to try.");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"SQUARE", "square"})) return Next{SceneId::GargoyleRoom};
    if (is_one_of(answer, {"ROUND", "round"})) return Next{SceneId::RoundKeyTrap};
    // Declining to quit stores the refusal in `answer`, which then matches nothing here, so the
    // refusal below follows every return.
    if (answer == "QUIT" || answer == "quit") {
        // The result has to be tested and not returned as it is: empty means that the player
        // stays, but an empty result from a scene ends the program.
        if (Result ended = GameQuitConfirm(game)) return ended;
    }
    not_understood(game, "Command Not Understood!!!.", 5, 20);
    return Next{SceneId::KeyChoice, Entry::resume};
}

Result GameQuitConfirm(Game& game) {
    bool with_clear = true;
    for (;;) {
        if (with_clear) game.screen.clear();
        ask_at(game, 15, 20, "Are You Sure You Want To Quit The Game");
        const std::string& answer = game.state.answer;
        if (is_one_of(answer, {"YES", "yes", "Y", "y"})) return Next{SceneId::Goodbye};
        if (is_one_of(answer, {"NO", "no", "N", "n"})) return std::nullopt;
        // Only an empty answer earns the refusal, and the next pass then skips the clear so that
        // it stays readable. Another unknown answer, such as "maybe", clears the screen and asks
        // again without a message.
        with_clear = !answer.empty();
        if (answer.empty()) not_understood(game, "Command Not Understood!!!", 5, 20);
    }
}

Result RoundKeyTrap(Game& game, Entry) {
    game.screen.clear();
    print_at(game, 15, 20, "You insert the key into the hole and pray that it");
    print_at(game, 16, 20, "will work without bringing any danger.");
    print_at(game, 17, 20, "You hear a clicking noise in the background.");
    print_at(game, 18, 20, "A trapdoor comes open. You fall into it.");
    ask_at(game, 19, 20, "Press Enter");
    return Next{SceneId::PitBottom};
}

}  // namespace vorn::game::scenes
