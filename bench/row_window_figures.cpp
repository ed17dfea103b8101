// How often a terminal of 24 rows must leave out a row that holds something, and what: every
// screen the player waits at (a key, a pause, a tune) in the golden transcripts, in the fuzz
// target's corpus of whole games and in a long random walk through the game, read against the
// rule that chooses the 24 rows.
//
//   build/row_window_figures tests/transcripts fuzz/corpus/game
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"
#include "host/recording/recording.h"
#include "host/recording/replay_host.h"
#include "host/terminal_cells/row_window.h"
#include "tests/text_file.h"

namespace {

namespace fs = std::filesystem;
using namespace vorn;
using testing_support::read_text;

std::string row_text(const console::TextScreen& text, int row) {
    std::string out;
    for (int column = 1; column <= text.width(); ++column)
        out += static_cast<char>(text.cell(row, column).character);
    while (!out.empty() && (out.back() == ' ' || out.back() == '\0'))
        out.pop_back();
    return out;
}

struct Tally {
    long waits = 0;
    long text_waits = 0;
    long first_row_left_out = 0;         // rows 2 to 25 shown, row 1 blank
    long both_hold_text = 0;             // the rule had to leave out a row that holds something
    long hidden_with_cursor = 0;         // ... and that row held the cursor mark
    std::map<std::string, long> hidden;  // what was left out, and how often

    void count(const std::vector<host::Snapshot>& snapshots) {
        for (const host::Snapshot& snapshot : snapshots) {
            ++waits;
            if (snapshot.graphics) continue;
            ++text_waits;
            const console::TextScreen& text = snapshot.text;
            const int first = host::first_shown_row(text);
            if (first == 2) ++first_row_left_out;
            if (host::blank_row(text, 1) || host::blank_row(text, 25)) continue;
            ++both_hold_text;
            const int left_out = first == 1 ? 25 : 1;
            if (text.cursor_shown() && text.cursor_row() == left_out) ++hidden_with_cursor;
            ++hidden["row " + std::to_string(left_out) + ": \"" + row_text(text, left_out) +
                     "\" (row " + std::to_string(first == 1 ? 1 : 25) + ": \"" +
                     row_text(text, first == 1 ? 1 : 25) + "\")"];
        }
    }
    void print(const char* what) const {
        std::printf(
            "%s: %ld waits, %ld at the text screen; rows 2-25 shown at %ld; a row "
            "holding something left out at %ld (%.4f %%), the cursor's row at %ld\n",
            what, waits, text_waits, first_row_left_out, both_hold_text,
            text_waits > 0
                ? 100.0 * static_cast<double>(both_hold_text) / static_cast<double>(text_waits)
                : 0.0,
            hidden_with_cursor);
        for (const auto& [line, times] : hidden)
            std::printf("    %ld x %s\n", times, line.c_str());
    }
};

// Plays until the host's keys run out or the game ends.
void play(host::Host& host, game::Game& game) {
    try {
        game::run_game(game);
        host.leave_final_screen(game.display());
    } catch (const host::Shutdown&) {
    }
}

void transcripts(const fs::path& folder, Tally& tally) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".keys") continue;
        auto headless = std::make_unique<host::HeadlessHost>();
        host::HeadlessHost& seen = *headless;
        host::ReplayHost replay(
            std::move(headless),
            host::parse_recording(read_text(entry.path()), entry.path().string()),
            host::ReplayHost::Pace::at_once);
        game::Game game(replay);
        seen.set_sound_tick([&game] { game.music.generator().tick(); });
        play(replay, game);
        tally.count(seen.snapshots());
    }
}

// As the whole-game fuzz target reads its inputs: a clock reading from the first three bytes,
// then one key a byte, the bytes 0xF0 and up ending a group of keys.
void fuzz_corpus(const fs::path& folder, Tally& tally) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string data = read_text(entry.path());
        double clock = 0;
        std::size_t i = 0;
        for (; i < data.size() && i < 3; ++i)
            clock = clock * 256 + static_cast<unsigned char>(data[i]);
        host::HeadlessHost host;
        host.set_clock(clock);
        std::vector<console::Key> group;
        for (; i < data.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(data[i]);
            if (byte >= 0xF0) {
                host.press_group(group);
                group.clear();
            } else {
                group.push_back({byte == '\n' ? std::uint8_t{13} : byte, 0});
            }
        }
        host.press_group(group);
        game::Game game(host);
        host.set_sound_tick([&game] { game.music.generator().tick(); });
        play(host, game);
        tally.count(host.snapshots());
    }
}

// Games of random answers and map keys: the answers the game knows, mixed with others.
void random_walk(int games, int groups, Tally& tally) {
    const std::vector<std::string> answers = {
        "Y\r",     "N\r",      "y\r",      "n\r", "S\r", "G\r", "C\r", "K\r", "M\r",
        "F\r",     "D\r",      "T\r",      "L\r", "R\r", "B\r", "W\r", "\r",  "OPEN DOOR\r",
        "round\r", "square\r", "BOTTOM\r", "x\r", "n",   "s",   "e",   "w",   "f",
        "B",       "Q",        "e",        "s",   "s",   "e"};
    std::mt19937 random(19);
    for (int g = 0; g < games; ++g) {
        host::HeadlessHost host;
        host.set_clock(1000.0 + g);
        int left = groups;
        host.set_key_source([&]() -> std::optional<std::vector<console::Key>> {
            if (left-- <= 0) return std::nullopt;
            return console::keys_of(answers[random() % answers.size()]);
        });
        game::Game game(host);
        host.set_sound_tick([&game] { game.music.generator().tick(); });
        play(host, game);
        tally.count(host.snapshots());
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const fs::path transcript_folder = argc > 1 ? argv[1] : "tests/transcripts";
    const fs::path corpus_folder = argc > 2 ? argv[2] : "fuzz/corpus/game";
    Tally golden, fuzz, walk;
    transcripts(transcript_folder, golden);
    golden.print("golden transcripts");
    fuzz_corpus(corpus_folder, fuzz);
    fuzz.print("whole-game fuzz corpus");
    random_walk(200, 3000, walk);
    walk.print("random walk, 200 games of up to 3000 key groups");
    return 0;
}
