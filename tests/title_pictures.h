#pragma once

#include <vector>

#include "console/text_screen.h"
#include "game/game.h"
#include "game/scenes/scenes.h"
#include "host/headless/headless_host.h"
#include "pictures/picture.h"

namespace vorn::pictures::testing {

// What one run of the title leaves: the screens seen at its pauses (the first picture, the
// seventeen frames of the animation, and the landscape alone), the text screen it ends on and
// the screen mode.
struct TitleRun {
    std::vector<host::Snapshot> snapshots;
    console::TextScreen text;
    int mode;
};

inline const TitleRun& title_run() {
    static const TitleRun run = [] {
        host::HeadlessHost host;
        game::Game game(host);
        game::scenes::TitleSequence(game);
        return TitleRun{host.snapshots(), game.screen, game.graphics.mode()};
    }();
    return run;
}

// Every picture the title shows, in order.
inline const std::vector<Picture>& title_pictures() {
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> seen;
        for (const host::Snapshot& snapshot : title_run().snapshots)
            if (snapshot.graphics) seen.push_back(*snapshot.graphics);
        return seen;
    }();
    return pictures;
}

}  // namespace vorn::pictures::testing
