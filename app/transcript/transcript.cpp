#include "app/transcript/transcript.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"
#include "host/recording/replay_host.h"

namespace vorn::app {

std::string describe_screen(const console::TextScreen& screen) {
    std::ostringstream out;
    const console::Attribute first = screen.cell(1, 1).attribute;
    bool uniform = true;
    for (int row = 1; row <= console::TextScreen::rows; ++row)
        for (int column = 1; column <= screen.width(); ++column)
            uniform = uniform && screen.cell(row, column).attribute == first;
    if (uniform && first != console::default_attribute) {
        char line[32];
        std::snprintf(line, sizeof line, "colour %02x everywhere\n", first);
        out << line;
    }
    for (int row = 1; row <= console::TextScreen::rows; ++row) {
        std::string text = screen.row_text(row);
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) out << (row < 10 ? " " : "") << row << "|" << text << "\n";
        std::string colors;
        for (int column = 1; column <= screen.width();) {
            const console::Attribute attribute = screen.cell(row, column).attribute;
            int run = 0;
            for (; column <= screen.width() && screen.cell(row, column).attribute == attribute;
                 ++column)
                ++run;
            char piece[16];
            std::snprintf(piece, sizeof piece, " %02x*%d", attribute, run);
            colors += piece;
        }
        if (!uniform && colors != " 07*" + std::to_string(screen.width()))
            out << (row < 10 ? " " : "") << row << "@" << colors << "\n";
    }
    return out.str();
}

std::vector<std::string> play_transcript(const host::Recording& recording) {
    auto headless = std::make_unique<host::HeadlessHost>();
    host::HeadlessHost& seen = *headless;
    host::ReplayHost replay(std::move(headless), recording, host::ReplayHost::Pace::at_once);
    game::Game game(replay);
    seen.set_sound_tick([&game] { game.music.generator().tick(); });
    try {
        game::run_game(game);
    } catch (const host::Shutdown& shutdown) {
        if (shutdown.status() == host::ReplayHost::status_does_not_fit)
            throw host::RecordingError(shutdown.report());
    }
    std::vector<std::string> steps;
    int pauses = 0;
    for (const host::Snapshot& s : seen.snapshots()) {
        if (s.kind == host::WaitKind::pause) {
            ++pauses;
            continue;
        }
        std::ostringstream step;
        step << "after " << pauses << " pauses, cursor " << s.text.cursor_row() << ","
             << s.text.cursor_column() << (s.text.cursor_shown() ? " shown" : " hidden") << "\n"
             << describe_screen(s.text);
        steps.push_back(step.str());
        pauses = 0;
    }
    std::ostringstream last;
    last << "at the end, after " << pauses << " pauses\n" << describe_screen(game.screen);
    steps.push_back(last.str());
    return steps;
}

std::vector<std::string> parse_steps(std::string_view text) {
    std::vector<std::string> steps;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? "" : text.substr(end + 1);
        if (line.rfind("== step ", 0) == 0) {
            steps.emplace_back();
            continue;
        }
        if (!steps.empty()) steps.back().append(line).append("\n");
    }
    return steps;
}

std::string format_steps(const std::vector<std::string>& steps) {
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += "== step " + std::to_string(i + 1) + "\n" + steps[i];
    return text;
}

std::optional<std::string> divergence(const std::vector<std::string>& got,
                                      const std::vector<std::string>& want,
                                      const std::string& stored) {
    std::size_t step = 0;
    while (step < got.size() && step < want.size() && got[step] == want[step])
        ++step;
    if (step == got.size() && step == want.size()) return std::nullopt;
    const auto shown = [step](const std::vector<std::string>& steps) {
        return step < steps.size() ? steps[step] : std::string("(no such step)\n");
    };
    return "the replay diverges from " + stored + " at step " + std::to_string(step + 1) + ":\n" +
           shown(got) + "-- instead of:\n" + shown(want) +
           "-- if the change is intended, bless it with " + std::string(bless_command) + "\n";
}

}  // namespace vorn::app
