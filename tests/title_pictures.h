#pragma once

#include <vector>

#include "game/game.h"
#include "game/scenes/scenes.h"
#include "host/headless/headless_host.h"
#include "pictures/picture.h"

namespace vorn::pictures::testing {

// Every picture the title shows, in order: the first picture, the seventeen frames of the
// animation, and the landscape alone.
inline const std::vector<Picture>& title_pictures() {
    static const std::vector<Picture> pictures = [] {
        host::HeadlessHost host;
        game::Game game(host);
        game::scenes::TitleSequence(game);
        std::vector<Picture> seen;
        for (const host::Snapshot& snapshot : host.snapshots())
            if (snapshot.graphics) seen.push_back(*snapshot.graphics);
        return seen;
    }();
    return pictures;
}

}  // namespace vorn::pictures::testing
