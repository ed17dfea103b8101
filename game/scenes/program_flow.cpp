/*
 * Leads the player from the color question through the credits and the welcome to the start of the
 * game, and handles quitting from the map and the farewell. Each question reads its reply from the
 * shared answer in the game state and picks the next scene by it. The color is set on the screen
 * itself, so it carries over to later scenes without being passed along.
 */
#include "game/answers.h"
#include "game/scenes/scenes.h"

namespace vorn::game::scenes {

namespace {

struct MenuColor {
    std::string_view upper, lower;
    int color;
};

constexpr MenuColor menu_colors[] = {
    {"B", "b", 1}, {"G", "g", 2}, {"Y", "y", 14}, {"C", "c", 3},
    {"R", "r", 4}, {"M", "m", 5}, {"W", "w", 7},
};
constexpr int fallback_color = 1;

// Takes the first entry whose upper or lower case letter equals the whole answer: "y" gives 14,
// while "yellow" or an empty answer gives the fallback 1, the same as "b".
int color_for(std::string_view answer) {
    for (const MenuColor& entry : menu_colors)
        if (answer == entry.upper || answer == entry.lower) return entry.color;
    return fallback_color;
}

}  // namespace

void program_start(Game& game) {
    game.random.seed(game.host.seconds_since_midnight());
    game.screen.clear();
}

Result ColorQuestion(Game& game, Entry) {
    game.screen.locate(10, 25);
    ask(game, "Would You Like Color?");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"Y", "y"})) return Next{SceneId::TextColorMenu};
    if (is_one_of(answer, {"N", "n"})) return Next{SceneId::CreditsQuestion};
    // A single space repeats the question without a message; an empty answer gets the refusal
    // below.
    if (answer == " ") return Next{SceneId::ColorQuestion, Entry::resume};
    not_understood(game, "Command Not Understood!!", 5, 5);
    return Next{SceneId::ColorQuestion, Entry::resume};
}

Result CreditsQuestion(Game& game, Entry entry) {
    if (entry == Entry::start) game.screen.clear();
    game.screen.locate(10, 25);
    ask(game, "Would You Like To See The Credits?");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"Y", "y"})) return Next{SceneId::CreditsRoll};
    if (is_one_of(answer, {"N", "n"})) return Next{SceneId::StartQuestion};
    not_understood(game, "Command Not Understood", 5, 5);
    return Next{SceneId::CreditsQuestion, Entry::resume};
}

Result CreditsRoll(Game& game, Entry) {
    rising_line(game, "This Game Was Written By Rendelmar.", 20);
    rising_line(game, "Some Thanks Goes Out To My Father.", 20);
    rising_line(game, "Also My Friend Pashkavi.", 20);
    return Next{SceneId::StartQuestion};
}

Result StartQuestion(Game& game, Entry) {
    game.screen.clear();
    game.screen.locate(15, 20);
    ask(game, "Then On With The Game We Go.");
    // Only a lower case "n" skips the welcome. Everything else, an empty answer included, sees it
    // first, and both ways lead to GameStart.
    if (game.state.answer == "n") return Next{SceneId::GameStart};
    return Next{SceneId::WelcomeRoll};
}

Result WelcomeRoll(Game& game, Entry) {
    rising_line(game, "Welcome To The Vorn.", 31);
    return Next{SceneId::GameStart};
}

Result TextColorMenu(Game& game, Entry) {
    game.screen.clear();
    constexpr std::string_view lines[] = {"(B)lue", "(G)reen",   "(Y)ellow", "(C)yan",
                                          "(R)ed",  "(M)agenta", "b(R)own",  "(W)hite"};
    // The eight lines fill rows 10 to 17, which leaves row 18 for the question; another line would
    // run into it.
    int row = 10;
    for (std::string_view line : lines)
        print_at(game, row++, 25, line);
    game.screen.locate(18, 25);
    ask(game, "What Color Would You Like The Text to Be?");
    // The color is set before ColorConfirm prints, so that its question can show the choice.
    // Answering no there does not restore the earlier color.
    game.screen.set_color(color_for(game.state.answer), 0);
    return Next{SceneId::ColorConfirm};
}

Result ColorConfirm(Game& game, Entry) {
    game.screen.clear();
    game.screen.locate(12, 29);
    ask(game, "Is This Color Ok");
    const std::string& answer = game.state.answer;
    if (is_one_of(answer, {"Y", "y"})) return Next{SceneId::CreditsQuestion};
    if (is_one_of(answer, {"N", "n"})) return Next{SceneId::TextColorMenu};
    return Next{SceneId::DoorOpening};
}

Result QuitQuestion(Game& game, Entry) {
    game.screen.clear();
    game.screen.locate(15, 20);
    ask(game, "Are You Sure You Want To Quit.");
    if (is_one_of(game.state.answer, {"y", "Y"})) return Next{SceneId::Goodbye};
    // Anything but a plain yes goes on with the game, an empty answer included.
    return Next{SceneId::PositionReport};
}

Result Goodbye(Game& game, Entry entry) {
    // The ending comes in with resume, so its text is kept on the screen.
    if (entry == Entry::start) game.screen.clear();
    game.screen.print_text("See Ya. Hope You Injoyed The Vorn.");
    game.screen.end_line();
    // The empty result ends the program.
    return std::nullopt;
}

}  // namespace vorn::game::scenes
