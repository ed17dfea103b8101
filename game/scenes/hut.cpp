/*
 * Tells the end of the story in two scenes: the hut waits for return, then the ending prints its
 * lines on a cleared screen and hands over to the farewell.
 */
#include "game/scenes/scenes.h"

namespace vorn::game::scenes {

Result Hut(Game& game, Entry) {
    game.screen.clear();
    print_at(game, 15, 20, "You now come to this little hut with");
    print_at(game, 16, 20, "a little garden in front and a old wooden");
    print_at(game, 17, 20, "fence. You then walk up and see that you have");
    print_at(game, 18, 20, "found your long lost friend.");
    game.screen.locate(19, 20);
    ask(game, "Press Return To See Ending");
    return Next{SceneId::Ending};
}

Result Ending(Game& game, Entry) {
    constexpr std::string_view lines[] = {
        "So you remeet your friend and tell him about your journey through the vorn and you "
        "then",
        "you say that you are glad you found him. But you have to leave a letter to his future",
        "GREAT GREAT GREAT Grand son that he will be incountering Brandivel I.",
        "            THANKS FOR PLAYING. SEE YA",
        "",
    };
    game.screen.clear();
    for (std::string_view line : lines) {
        game.screen.print_text(line);
        game.screen.end_line();
    }
    // The resume entry stops Goodbye from clearing the screen, so the farewell is printed after
    // the ending text instead of replacing it.
    return Next{SceneId::Goodbye, Entry::resume};
}

}  // namespace vorn::game::scenes
