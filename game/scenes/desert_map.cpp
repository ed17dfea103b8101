/*
 * Runs the ten by ten desert map. Starting a game puts the player at 3,3 and lays out the sites;
 * the map scene then draws the grid and looks at the cell under the player, which either hands
 * over to a site's own scene or leads on to the position report and the wait for a key. A
 * direction key changes the position in the game state and returns to the map scene, so a move and
 * its arrival are handled in one place. The scenes share the position and the site map through the
 * game state.
 */
#include "console/line_input.h"
#include "game/scenes/scenes.h"

namespace vorn::game::scenes {

namespace {

// Rows and columns count from 1 and both ends are included, so index 10 is used and index 0 is
// not.
constexpr int shown_first = 1;
constexpr int shown_last = 10;

void reset_map(GameState& state) {
    for (int y = shown_first; y <= shown_last; ++y)
        for (int x = shown_first; x <= shown_last; ++x)
            state.desert_map[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                SiteCode::desert;
    // The row index comes first: [6][3] is x 3, y 6, three steps south of the start at 3,3.
    state.desert_map[5][5] = SiteCode::castle;
    state.desert_map[6][3] = SiteCode::mountain;
    state.desert_map[10][10] = SiteCode::hut;
}

}  // namespace

Result GameStart(Game& game, Entry) {
    game.screen.clear();
    game.state.pos_x = 3;
    game.state.pos_y = 3;
    reset_map(game.state);
    return Next{SceneId::MapView};
}

Result MapView(Game& game, Entry) {
    console::TextScreen& screen = game.screen;
    const GameState& state = game.state;
    screen.clear();
    for (int y = shown_first; y <= shown_last; ++y) {
        for (int x = shown_first; x <= shown_last; ++x) {
            // The star takes the place of the site's own mark, so the site under the player is not
            // drawn.
            if (state.pos_x == x && state.pos_y == y) {
                screen.print_text(" *");
                continue;
            }
            switch (state.site_at(x, y)) {
                case SiteCode::desert:
                    screen.print_text(" D");
                    break;
                case SiteCode::castle:
                    screen.print_text(" $");
                    break;
                case SiteCode::mountain:
                    screen.print_text(" E");
                    break;
                case SiteCode::hut:
                    screen.print_text(" D");
                    screen.end_line();
                    break;
            }
        }
        screen.print_text(" ");
        screen.end_line();
    }
    // Arrival is decided after the grid is drawn. A site hands over here, before the desert text
    // and the position report are printed.
    switch (state.site_at(state.pos_x, state.pos_y)) {
        case SiteCode::desert:
            break;
        case SiteCode::castle:
            return Next{SceneId::CastleGate};
        case SiteCode::mountain:
            return Next{SceneId::MountainDoor};
        case SiteCode::hut:
            return Next{SceneId::Hut};
    }
    screen.print_text("Your In A Desert.");
    screen.end_line();
    return Next{SceneId::PositionReport};
}

Result PositionReport(Game& game, Entry) {
    console::TextScreen& screen = game.screen;
    screen.print_text("you are at");
    screen.next_zone();
    screen.print_number(game.state.pos_x);
    screen.next_zone();
    screen.print_number(game.state.pos_y);
    screen.end_line();
    screen.print_text("Where do you want to go, Sir? (N,S,E,W,F,Q)");
    screen.end_line();
    screen.print_text("(N)orth,(S)outh,(E)ast,(W)est,(F)ight,(B)oss,(Q)uit.");
    screen.end_line();
    return Next{SceneId::KeyWait};
}

// Waits for the next key instead of polling in a tight loop; every key is acted on exactly as
// the poll would.
Result KeyWait(Game& game, Entry) {
    GameState& state = game.state;
    bool shown = false;
    for (;;) {
        // An empty string means that no key was waiting. The key is kept in the game state, and
        // `key` below only refers to it.
        state.last_key = console::poll_key(game.keys);
        const std::string& key = state.last_key;
        // A key typed ahead is taken before any wait has shown the map it acts on.
        if (!shown && !key.empty()) game.host.present(game.display());
        shown = true;
        if (key == "B" || key == "b") {
            --state.pos_y;
            BossScreen(game);
        } else if (key == "Q" || key == "q") {
            --state.pos_y;
            return Next{SceneId::QuitQuestion};
        } else if (key == "f") {
            --state.pos_y;
            return Next{SceneId::ArenaMenu};
        } else if (key == "n") {
            --state.pos_y;
            return Next{SceneId::MapView};
        } else if (key == "s") {
            // y grows downwards, as the rows are drawn: "s" at 3,3 gives 3,4.
            ++state.pos_y;
            return Next{SceneId::MapView};
        } else if (key == "e") {
            ++state.pos_x;
            return Next{SceneId::MapView};
        } else if (key == "w") {
            --state.pos_x;
            return Next{SceneId::MapView};
        } else if (key.empty()) {
            // Only an empty poll waits; a key that matches no branch goes straight round to the
            // next poll.
            game.host.wait_for_key(game.display(), game.keys);
        }
    }
}

void BossScreen(Game& game) {
    game.screen.clear();
    ask(game, "A:>");
}

}  // namespace vorn::game::scenes
