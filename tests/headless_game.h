#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/scene_runner.h"
#include "game/scenes/scenes.h"
#include "host/headless/headless_host.h"

namespace vorn::testing_support {

// The real scene chain on the headless host, whose virtual time drives the sound tick: scripted
// keys in; the screens seen at each wait, the scenes handed over to and every entry the tone
// generator took, with the number of the tick that took it, out. A test fixture is this and
// ::testing::Test together; a test that wants several games makes several.
struct HeadlessGame {
    struct Taken {
        std::uint64_t tick;
        sound::SoundEntry entry;
    };

    host::HeadlessHost host;
    game::Game game{host};
    std::vector<Taken> taken;
    std::vector<game::Next> chain;

    HeadlessGame() {
        host.set_sound_tick([this] {
            sound::ToneGenerator& generator = game.music.generator();
            if (generator.tick() == sound::TickEvent::entry)
                taken.push_back({host.sound_ticks() + 1, generator.current()});
        });
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void answer(const std::vector<std::string_view>& lines) {
        for (std::string_view line : lines)
            host.type_line(line);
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
    bool run_from(game::SceneId first) { return run_from(game::Next{first}); }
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
    const host::Snapshot& question(std::size_t n) const { return *questions().at(n); }
    const console::TextScreen& last_question() const { return questions().back()->text; }
    const console::TextScreen& screen() const { return game.screen; }
    bool reached(game::SceneId scene) const {
        for (const game::Next& next : chain)
            if (next.scene == scene) return true;
        return false;
    }
    // The entries the tone generator took, from the `from`th on.
    std::vector<sound::SoundEntry> entries(std::size_t from = 0) const {
        std::vector<sound::SoundEntry> out;
        for (std::size_t i = from; i < taken.size(); ++i)
            out.push_back(taken[i].entry);
        return out;
    }
    std::uint64_t now() const { return host.sound_ticks(); }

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
};

// The text screen a player sees after typing `groups` from the first question, one group at each
// wait for a key ("\r" is Enter): the screen at the last wait for a key, or the last screen when
// the game ended.
inline console::TextScreen screen_after(const std::vector<std::string>& groups) {
    HeadlessGame run;
    for (const std::string& group : groups)
        run.host.type(group);
    if (!run.run_flow() && !run.questions().empty()) return run.last_question();
    return run.screen();
}

}  // namespace vorn::testing_support
