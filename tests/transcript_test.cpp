// Golden transcripts: a key script in, the screens seen at each question out, compared exactly
// with a stored file. VORN_BLESS=1 rewrites the stored files when a change is intended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"

namespace vorn::game {
namespace {

namespace fs = std::filesystem;

// One line of a script is the keys of one wait; "\r" is Enter, "\e" Esc, "\b" Backspace,
// "\xNN" any code. Lines starting with "#" are comments; "clock N" sets the clock.
void load_script(const fs::path& path, host::HeadlessHost& host) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) continue;
        if (line.rfind("clock ", 0) == 0) {
            host.set_clock(std::stod(line.substr(6)));
            continue;
        }
        std::vector<console::Key> keys;
        for (std::size_t i = 0; i < line.size(); ++i) {
            std::uint8_t code = static_cast<std::uint8_t>(line[i]);
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char escape = line[++i];
                if (escape == 'r')
                    code = 13;
                else if (escape == 'e')
                    code = 27;
                else if (escape == 'b')
                    code = 8;
                else if (escape == 'x') {
                    code = static_cast<std::uint8_t>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else
                    code = static_cast<std::uint8_t>(escape);
            }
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

// The questions seen, each with the number of pauses shown before it.
std::vector<std::string> play(const fs::path& script) {
    host::HeadlessHost host;
    load_script(script, host);
    Game game(host);
    host.set_sound_tick([&game] { game.music.generator().tick(); });
    try {
        run_game(game);
    } catch (const host::Shutdown&) {
    }
    std::vector<std::string> steps;
    int pauses = 0;
    for (const host::Snapshot& s : host.snapshots()) {
        if (s.kind == host::WaitKind::pause) {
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
    std::ostringstream last;
    last << "at the end, after " << pauses << " pauses\n" << describe(game.screen);
    steps.push_back(last.str());
    return steps;
}

std::vector<std::string> load_steps(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> steps;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== step ", 0) == 0) {
            steps.emplace_back();
            continue;
        }
        if (!steps.empty()) steps.back() += line + "\n";
    }
    return steps;
}

void save_steps(const fs::path& path, const std::vector<std::string>& steps) {
    std::ofstream out(path);
    for (std::size_t i = 0; i < steps.size(); ++i)
        out << "== step " << i + 1 << "\n" << steps[i];
}

class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, ReplaysExactly) {
    const fs::path dir = VORN_TRANSCRIPTS;
    const fs::path script = dir / (GetParam() + ".keys");
    const fs::path expected = dir / (GetParam() + ".screens");
    const std::vector<std::string> got = play(script);
    if (std::getenv("VORN_BLESS") != nullptr) {
        save_steps(expected, got);
        GTEST_SKIP() << "blessed " << expected;
    }
    const std::vector<std::string> want = load_steps(expected);
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << GetParam() << " diverges at step " << i + 1;
    ASSERT_EQ(got.size(), want.size()) << GetParam() << ": a different number of steps";
}

std::vector<std::string> transcripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VORN_TRANSCRIPTS))
        if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Game, Transcript, testing::ValuesIn(transcripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vorn::game
