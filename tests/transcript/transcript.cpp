/*
 * Turns a script of keys into a list of text steps and compares such lists. play() queues the
 * script on a headless host, runs the game to its end and writes out the recorded screens through
 * describe(). save_steps() and load_steps() carry the list to and from a file with a heading
 * before each step, and divergence() compares by exact text, so a change to the wording in
 * describe() or play() makes the stored files differ.
 */
#include "tests/transcript/transcript.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"

namespace vorn::transcript {

namespace {

namespace fs = std::filesystem;

// One line of a script is the keys of one wait; "\r" is Enter, "\e" Esc, "\b" Backspace,
// "\xNN" any code. Lines starting with "#" are comments; "clock N" sets the clock.
void load_script(const fs::path& path, host::HeadlessHost& host) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) continue;
        if (line.rfind("clock ", 0) == 0) {
            // Clock lines reach the host while the script loads, before play() creates the game;
            // stod throws when no number follows.
            host.set_clock(std::stod(line.substr(6)));
            continue;
        }
        // A blank line is not skipped: it queues an empty group.
        std::vector<console::Key> keys;
        for (std::size_t i = 0; i < line.size(); ++i) {
            std::uint8_t code = static_cast<std::uint8_t>(line[i]);
            if (line[i] == '\\' && i + 1 < line.size()) {
                // Any other escaped character stands for itself, so "\\" is one backslash and "\#"
                // begins a line of keys with "#". A lone backslash at the end of a line is a key
                // too.
                const char escape = line[++i];
                if (escape == 'r')
                    code = 13;
                else if (escape == 'e')
                    code = 27;
                else if (escape == 'b')
                    code = 8;
                else if (escape == 'x') {
                    // i is on the "x" here. For "\x1b" the two digits give 27, and the step of 2
                    // leaves i on the last digit for the loop to pass.
                    code = static_cast<std::uint8_t>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else
                    code = static_cast<std::uint8_t>(escape);
            }
            // The scan code is 0 throughout, so a script cannot name a key that is told apart by
            // its scan code.
            keys.push_back({code, 0});
        }
        host.press_group(keys);
    }
}

std::string describe(const console::TextScreen& screen) {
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
        // On a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased and
        // not written.
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) out << (row < 10 ? " " : "") << row << "|" << text << "\n";
        std::string colors;
        // The inner loop moves the column on, one run of equal attributes at a time: five cells of
        // 1e before 75 of 07 give " 1e*5 07*75".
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
        // A row wholly in 07 is left out, as are all rows of a uniform screen, whose colour is
        // told once at the top or is the default.
        if (!uniform && colors != " 07*" + std::to_string(screen.width()))
            out << (row < 10 ? " " : "") << row << "@" << colors << "\n";
    }
    return out.str();
}

}  // namespace

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".keys") found.push_back(entry.path().stem().string());
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> play(const fs::path& script) {
    host::HeadlessHost host;
    load_script(script, host);
    game::Game game(host);
    // The callback holds a reference to the game, so it may run only while that object lives.
    host.set_sound_tick([&game] { game.music.generator().tick(); });
    try {
        game::run_game(game);
    } catch (const host::Shutdown&) {
    }
    std::vector<std::string> steps;
    int pauses = 0;
    for (const host::Snapshot& s : host.snapshots()) {
        if (s.kind == host::WaitKind::pause) {
            // Pauses make no step of their own; they are counted into the next one. A title of
            // nineteen pauses makes the first question begin "after 19 pauses".
            ++pauses;
            continue;
        }
        std::ostringstream step;
        step << "after " << pauses << " pauses, cursor " << s.text.cursor_row() << ","
             << s.text.cursor_column() << (s.text.cursor_shown() ? " shown" : " hidden") << "\n"
             << describe(s.text);
        steps.push_back(step.str());
        pauses = 0;
    }
    // This step is added even when there was no question, so the list is never empty.
    std::ostringstream last;
    last << "at the end, after " << pauses << " pauses\n" << describe(game.screen);
    steps.push_back(last.str());
    return steps;
}

std::vector<std::string> load_steps(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> steps;
    for (std::string line; std::getline(in, line);) {
        // The number in the heading is not read, and lines before the first heading are dropped. A
        // file that cannot be opened gives an empty list.
        if (line.rfind("== step ", 0) == 0) {
            steps.emplace_back();
            continue;
        }
        if (!steps.empty()) steps.back() += line + "\n";
    }
    return steps;
}

// Each step has to end in a line end, or the next heading would not start its own line and
// load_steps() would miss it.
void save_steps(const fs::path& path, const std::vector<std::string>& steps) {
    std::ofstream out(path);
    for (std::size_t i = 0; i < steps.size(); ++i)
        out << "== step " << i + 1 << "\n" << steps[i];
}

std::optional<std::string> divergence(const std::vector<std::string>& got,
                                      const std::vector<std::string>& want) {
    // The text of the shared steps is compared before the counts: three steps that match the first
    // three of five give "3, not 5".
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        if (got[i] == want[i]) continue;
        return "diverges at step " + std::to_string(i + 1) + "\n-- expected:\n" + want[i] +
               "-- got:\n" + got[i];
    }
    if (got.size() != want.size())
        return "a different number of steps: " + std::to_string(got.size()) + ", not " +
               std::to_string(want.size());
    return std::nullopt;
}

}  // namespace vorn::transcript
