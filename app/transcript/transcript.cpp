/*
 * Turns the screens of a replayed recording into text steps, and compares such text with a stored
 * version. play_transcript builds the steps with describe_screen, while format_steps and
 * parse_steps convert between a list of steps and one stored text. Both divergence functions go
 * through first_difference, one over steps and the other over lines. Steps survive the round trip
 * because each ends in a line end and none of their lines begins with "== step ".
 */
#include "app/transcript/transcript.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"
#include "host/recording/replay_host.h"

namespace vorn::app {

// A row gives up to two lines: its text, as " 3|Hello", and its runs of colour, as " 3@ 07*10
// 1f*70" on a screen 80 wide. A blank row in the plain colour gives neither, so the row numbers
// show the gap.
std::string describe_screen(const console::TextScreen& screen) {
    std::ostringstream out;
    const console::Attribute first = screen.cell(1, 1).attribute;
    bool uniform = true;
    for (int row = 1; row <= console::TextScreen::rows; ++row)
        for (int column = 1; column <= screen.width(); ++column)
            uniform = uniform && screen.cell(row, column).attribute == first;
    // One line stands for the colours of the whole screen, and the rows then carry none. A screen
    // wholly in the default attribute gets no colour line at all.
    if (uniform && first != console::default_attribute) {
        char line[32];
        std::snprintf(line, sizeof line, "colour %02x everywhere\n", first);
        out << line;
    }
    for (int row = 1; row <= console::TextScreen::rows; ++row) {
        std::string text = screen.row_text(row);
        // On a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text is
        // erased.
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) out << (row < 10 ? " " : "") << row << "|" << text << "\n";
        std::string colors;
        // The inner loop moves `column` past the run, so there is no step here. It starts on the
        // cell whose attribute was just read, so each run is at least 1 long and the loop
        // advances.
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
        // Compared as text with the pieces built above, such as " 07*80" for a plain row 80 wide,
        // so a change to the piece format has to be made here too.
        if (!uniform && colors != " 07*" + std::to_string(screen.width()))
            out << (row < 10 ? " " : "") << row << "@" << colors << "\n";
    }
    return out.str();
}

std::vector<std::string> play_transcript(const host::Recording& recording) {
    auto headless = std::make_unique<host::HeadlessHost>();
    // The replay takes ownership of the host below; this reference is how its snapshots are still
    // reached after the run.
    host::HeadlessHost& seen = *headless;
    host::ReplayHost replay(std::move(headless), recording, host::ReplayHost::Pace::at_once);
    game::Game game(replay);
    // The generator is part of the game, which is itself made on the replay host, so the tick can
    // be set only now.
    seen.set_sound_tick([&game] { game.music.generator().tick(); });
    try {
        game::run_game(game);
    } catch (const host::Shutdown& shutdown) {
        // Any other Shutdown just ends the run, and the screens seen until then are still
        // described.
        if (shutdown.status() == host::ReplayHost::status_does_not_fit)
            throw host::RecordingError(shutdown.report());
    }
    std::vector<std::string> steps;
    int pauses = 0;
    for (const host::Snapshot& s : seen.snapshots()) {
        // Pauses make no step of their own but are counted for the next wait: pause, pause, key
        // gives one step that begins "after 2 pauses".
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
    // Added whatever came before, so pauses after the last wait are not lost and a recording
    // without waits still gives one step.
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
        // A last line without a line end leaves nothing to read and is stored with one added.
        text = end == std::string_view::npos ? "" : text.substr(end + 1);
        // Only the start of the line is tested. The number after it is not read: steps count by
        // their position.
        if (line.rfind("== step ", 0) == 0) {
            steps.emplace_back();
            continue;
        }
        // Lines before the first heading belong to no step and are dropped.
        if (!steps.empty()) steps.back().append(line).append("\n");
    }
    return steps;
}

// Adds no line end after a step, so each must bring its own or the next heading would run on from
// its last line.
std::string format_steps(const std::vector<std::string>& steps) {
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += "== step " + std::to_string(i + 1) + "\n" + steps[i];
    return text;
}

namespace {

// The lines of `text`, each with its line end; a last line without one is marked, so that it
// differs from the same line with one and shows why.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // Without a line end, find gives npos and min falls back to the last character: "ab" gives
        // min(npos, 1) + 1 = 2, the whole rest.
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    if (!lines.empty() && lines.back().back() != '\n') lines.back() += "\n(no line end)\n";
    return lines;
}

// Where `got` first differs from `want`, stored in the file `stored`: the part's number from 1,
// both versions of it (`missing` where there is none), and how to bless the change.
std::optional<std::string> first_difference(const std::vector<std::string>& got,
                                            const std::vector<std::string>& want,
                                            std::string_view what, const std::string& stored,
                                            std::string_view part, const std::string& missing) {
    std::size_t index = 0;
    while (index < got.size() && index < want.size() && got[index] == want[index])
        ++index;
    // When one list is the start of the other, `index` stops at the shorter one's end: 2 parts
    // against 3 are reported as differing at part 3, with `missing` shown for the shorter.
    if (index == got.size() && index == want.size()) return std::nullopt;
    const auto shown = [index, &missing](const std::vector<std::string>& parts) {
        return index < parts.size() ? parts[index] : missing;
    };
    // The separators follow each part directly, so a part has to end in a line end; lines_of and
    // the `missing` texts see to that.
    return "the " + std::string(what) + " diverges from " + stored + " at " + std::string(part) +
           " " + std::to_string(index + 1) + ":\n" + shown(got) + "-- instead of:\n" + shown(want) +
           "-- if the change is intended, bless it with " + std::string(bless_command) + "\n";
}

}  // namespace

std::optional<std::string> divergence(const std::vector<std::string>& got,
                                      const std::vector<std::string>& want,
                                      const std::string& stored) {
    return first_difference(got, want, "replay", stored, "step", "(no such step)\n");
}

std::optional<std::string> stream_divergence(std::string_view got, std::string_view want,
                                             const std::string& stored) {
    return first_difference(lines_of(got), lines_of(want), "stream", stored, "line",
                            "(no such line)\n");
}

}  // namespace vorn::app
