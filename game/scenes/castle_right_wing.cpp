/*
 * Plays the castle from its gate through the right wing, down the shaft to a fight and back out to
 * the map, and supplies play_tune for the castle's tunes. Control moves by returned hand-overs:
 * Entry::start normally clears the screen, while Entry::resume keeps what the last scene printed,
 * such as an error line or a fight's outcome. Those lines sit on rows 5 to 10, clear of the scene
 * texts from row 15 down, so both can be read together.
 */
#include <cmath>

#include "game/answers.h"
#include "game/scenes/castle_tunes.h"
#include "game/scenes/scenes.h"

namespace vorn::game::scenes {

namespace {

// 46 tones of 0.9 clock ticks around 900 Hz: 10 × (90 + sin i) for i from 1 in single-precision
// steps of 0.2 while i ≤ 10.
void warble(Game& game) {
    // The steps add up in float, and rounding decides whether the last one, nominally 10.0, still
    // passes the test. Another type or an integer count could change the number of tones.
    for (float i = 1.0f; i <= 10.0f; i += 0.2f) {
        const float frequency = 10.0f * (90.0f + std::sin(i));
        // The sine keeps the values within 890..910, which fits 16 bits. The first tone is 10 ×
        // (90 + 0.841) = 908.4, rounded to 908.
        tone(game, static_cast<std::int16_t>(std::lround(frequency)), 0.9);
    }
}

}  // namespace

// Stores the tune under `variable`, then plays a short string made of "x" and the reference that
// assign() returned. The tune's own text is never passed to play_music directly.
void play_tune(Game& game, std::string_view variable, std::string_view tune) {
    const std::string reference = game.music.variables().assign(variable, tune);
    play_music(game, "x" + reference);
}

Result CastleGate(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 15, 20, "You have come up to an old looking castle.");
    print_at(game, 16, 20, "You can hear some kind of scream comming");
    print_at(game, 17, 20, "from inside. You think about turning back");
    print_at(game, 18, 20, "but you remember that you are looking for");
    print_at(game, 19, 20, "your long lost friend. This may be a good");
    print_at(game, 20, 20, "place to look.");
    // This answer is never looked at, as the next question overwrites it. The question holds the
    // warble back until the player has responded.
    ask_at(game, 21, 20, "");
    // Tones are queued and waited for only while the queue is full, so the next question can
    // appear while the last of them still sound.
    warble(game);
    ask_at(game, 21, 20, "(S)tay or (G)o back.");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"S", "s"})) return Next{SceneId::CastleHall};
    if (is_one_of(answer, {"G", "g"})) return Next{SceneId::GameStart};
    not_understood(game, "Command Not Understood!!!!", 5, 15);
    // Resuming skips just the clear: the text, the first question and the warble all come again
    // before the choice is offered.
    return Next{SceneId::CastleGate, Entry::resume};
}

Result CastleHall(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 15, 20, "You venture into the castle in the main");
    print_at(game, 16, 20, "hall way. There is a way to the left and");
    print_at(game, 17, 20, "a way to the right and straight.");
    ask_at(game, 19, 20, "Which Way (R)ight,(L)eft");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"R", "r"})) return Next{SceneId::JunkRoom};
    if (is_one_of(answer, {"L", "l"})) return Next{SceneId::DiningRoom};
    not_understood(game, "Command Not Understood!!!", 5, 15);
    return Next{SceneId::CastleHall, Entry::resume};
}

// Ignores how it is entered and clears the screen every time.
Result JunkRoom(Game& game, Entry) {
    game.screen.clear();
    print_at(game, 15, 20, "You take a right and come to a room");
    print_at(game, 16, 20, "filled with lots of old objects. You");
    print_at(game, 17, 20, "can't help from noticing the loose wall");
    print_at(game, 18, 20, "in the corner.");
    ask_at(game, 19, 20, "(M)ove wall, (G)o back to main hall");
    // "Go back" moves the wall all the same.
    if (is_one_of(game.state.answer, {"M", "m", "G", "g"})) return Next{SceneId::WallOpened};
    not_understood(game, "Command Not Understood!!!", 5, 15);
    return Next{SceneId::JunkRoom};
}

Result WallOpened(Game& game, Entry entry) {
    // The tune belongs to the first entry. A resume after a rejected answer skips it along with
    // both clears, so it is not heard again and the error line survives.
    if (entry == Entry::start) {
        game.screen.clear();
        play_tune(game, "opening_tune", opening_tune);
        game.screen.clear();
    }
    print_at(game, 15, 20, "As you slid the wall open you notice a");
    print_at(game, 16, 20, "horrible smell comming from down the hole");
    ask_at(game, 17, 20, "(C)ontinue down the hole, (R)eturn back to hall");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"C", "c"})) return Next{SceneId::ShaftRoom};
    if (is_one_of(answer, {"R", "r"})) return Next{SceneId::CastleHall};
    not_understood(game, "Command Not Understood!!!!", 5, 15);
    return Next{SceneId::WallOpened, Entry::resume};
}

// Any answer will do; it marks the moment the player has read the text, and the whistle follows.
Result ShaftRoom(Game& game, Entry) {
    game.screen.clear();
    print_at(game, 15, 20, "You climb down the long shaft and come to a room");
    print_at(game, 16, 20, "After you hop down from the latter you wipe your");
    print_at(game, 17, 20, "forehead off with the back of your hand. And");
    print_at(game, 18, 20, "step back then whistle in amazment.");
    ask_at(game, 19, 20, "Press Return");
    play_tune(game, "whistle_tune", whistle_tune);
    return Next{SceneId::CaveCorner};
}

Result CaveCorner(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 15, 20, "You then venture further into the cave and");
    print_at(game, 16, 20, "hear some moving in the corner.");
    ask_at(game, 17, 20, "(K)eep moving, (C)limb backup");
    // "Climb back up" leads on to the fight all the same.
    if (is_one_of(game.state.answer, {"K", "k", "C", "c"})) return Next{SceneId::LumpFight};
    not_understood(game, "Command Not Understood!!!!", 5, 15);
    return Next{SceneId::CaveCorner, Entry::resume};
}

// Rolls one of three equally likely outcomes after the player responds. Two of them end the fight
// and one repeats it, so a fight lasts 1.5 rounds on average.
Result LumpFight(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    print_at(game, 15, 20, "You come to a lump of human in the corner. You");
    print_at(game, 16, 20, "go up to it and start to talk to it. IT stands");
    print_at(game, 17, 20, "up and you see its face. The mouth is ripped");
    print_at(game, 18, 20, "half way out, and bloods running down. It then");
    print_at(game, 19, 20, "starts after you. YOU WILL HAVE TO FIGHT.");
    ask_at(game, 20, 20, "Pres Return To See Outcome.");
    const int dice = game.state.dice = roll_die(game, 3);
    // Removes the introduction before the outcome is printed. Both BottomWord and a resumed fight
    // print without clearing, so this is what keeps old text from showing under theirs.
    game.screen.clear();
    switch (dice) {
        case 1:
            print_at(game, 5, 15, "You tackle the person and start punching");
            print_at(game, 6, 15, "its stomach and face. It does not seem to do much");
            print_at(game, 7, 15, "You get up and then swing your sword and chop its");
            print_at(game, 8, 15, "guts out. You remember it could be your friend");
            print_at(game, 9, 15, "so you go over and check his right hand for a tatoo.");
            print_at(game, 10, 15, "You sigh in relief finding no tatoo.");
            return Next{SceneId::BottomWord};
        case 2:
            print_at(game, 5, 15, "You get a good swing in.");
            // Resuming leaves this line on row 5 while the introduction is printed again below it.
            // Entering at the start would wipe it before the next question.
            return Next{SceneId::LumpFight, Entry::resume};
        default:
            print_at(game, 5, 15, "WOW, That was the easiest fight in the whole game.");
            return Next{SceneId::BottomWord};
    }
}

// Does not clear the screen, so the outcome of the fight on rows 5 to 10 stays readable above this
// text. A clear added here would remove it before the player is asked to respond.
Result BottomWord(Game& game, Entry) {
    print_at(game, 15, 20, "You then find a way out of this hell hole and");
    print_at(game, 16, 20, "come to a hole and crawl out. As you go out you");
    print_at(game, 17, 20, "see a word. 'BOTTOM' Your confused about it. But");
    print_at(game, 18, 20, "you scribble it down and leave. You come to a");
    print_at(game, 19, 20, "familer place.");
    ask_at(game, 20, 20, "Pres Return");
    // Whatever was answered, the player goes back to the start of the desert part.
    return Next{SceneId::GameStart};
}

}  // namespace vorn::game::scenes
