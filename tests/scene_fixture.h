#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "game/scene_runner.h"
#include "game/scenes/scenes.h"
#include "host/headless/headless_host.h"

namespace vorn::testing_support {

// The real scene chain on the headless host: scripted keys in, the screens seen at each wait out.
struct SceneFixture : ::testing::Test {
    host::HeadlessHost host;
    game::Game game{host};
    std::vector<game::Next> chain;

    SceneFixture() {
        host.set_sound_tick([this] { game.music.generator().tick(); });
    }

    // Runs from `first` until the script is used up or the program ends; true if it ended.
    bool run_from(game::Next first) {
        try {
            game::run_scenes(game, first,
                             [this](const game::Next& next) { chain.push_back(next); });
            return true;
        } catch (const host::Shutdown&) {
            return false;
        }
    }
    // Runs the program flow from its start after the title.
    bool run_flow() {
        game::scenes::program_start(game);
        return run_from(game::Next{game::SceneId::ColorQuestion});
    }

    // The snapshots taken at waits for a key, in order.
    std::vector<const host::Snapshot*> questions() const {
        std::vector<const host::Snapshot*> found;
        for (const host::Snapshot& s : host.snapshots())
            if (s.kind == host::WaitKind::key) found.push_back(&s);
        return found;
    }
    const console::TextScreen& last_question() const { return questions().back()->text; }
    const console::TextScreen& screen() const { return game.screen; }

    // A row without its trailing blanks.
    static std::string row(const console::TextScreen& screen, int r) {
        std::string text = screen.row_text(r);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // `text` placed at `column`, as a trimmed row reads.
    static std::string at(int column, const std::string& text) {
        return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
    }
    // The rows of a screen that hold anything, as "row|text".
    static std::vector<std::string> used_rows(const console::TextScreen& screen) {
        std::vector<std::string> rows;
        for (int r = 1; r <= console::TextScreen::rows; ++r)
            if (!row(screen, r).empty()) rows.push_back(std::to_string(r) + "|" + row(screen, r));
        return rows;
    }
    bool reached(game::SceneId scene) const {
        for (const game::Next& next : chain)
            if (next.scene == scene) return true;
        return false;
    }
};

}  // namespace vorn::testing_support
