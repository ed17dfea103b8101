// The plain host: the screen written out as lines, answers read as lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/line_input.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/common/cp437.h"
#include "host/plain/plain_host.h"
#include "host/plain/plain_view.h"
#include "host/recording/replay_host.h"
#include "tests/memory_plain_io.h"
#include "tests/only_text.h"

namespace vorn::host {
namespace {

using console::Key;
using console::TextScreen;

std::string at(int column, const std::string& text) {
    return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

using testing_support::only_text;

// A screen written by hand, asked about as the game would.
struct ViewFixture : ::testing::Test {
    TextScreen screen;
    PlainView view{true};
    console::LineInput input;

    Display display() const { return Display{screen}; }
    void print_at(int row, int column, std::string_view text) {
        screen.locate(row, column);
        screen.print_text(text);
        screen.end_line();
    }
    void ask_at(int row, int column, std::string_view prompt) {
        screen.locate(row, column);
        input.start(screen, prompt);
    }
    // Gives the keys of `line` and Enter at the question, as the game takes them.
    std::string answer(const std::string& line) {
        std::vector<Key> keys;
        for (char c : line)
            keys.push_back({static_cast<std::uint8_t>(c), 0});
        keys.push_back({console::keys::enter, 0});
        const std::string echo = view.given(display(), keys);
        for (Key key : keys)
            input.feed(screen, key);
        return echo;
    }
};

TEST_F(ViewFixture, ChangedRowsComeTopToBottomAndTheQuestionRowLastAsAnOpenPrompt) {
    print_at(3, 20, "Second row down   ");
    print_at(1, 5, "First");
    ask_at(10, 25, "Name");
    EXPECT_EQ(view.at_input(display()),
              at(5, "First\n") + at(20, "Second row down\n") + at(25, "Name? "));
    EXPECT_EQ(answer("Bob"), "Bob\n");

    // Without a clear only what changed is written; the echoed answer is not written again.
    print_at(12, 20, "More text");
    ask_at(14, 20, "Again");
    EXPECT_EQ(view.at_input(display()), at(20, "More text\n") + at(20, "Again? "));
    answer("x");

    // A clear starts a page with an empty line; the rows shown again are all written.
    screen.clear();
    print_at(1, 5, "First");
    ask_at(10, 25, "Name");
    EXPECT_EQ(view.at_input(display()), "\n" + at(5, "First\n") + at(25, "Name? "));
}

TEST_F(ViewFixture, AQuestionAskedAgainOverItsOwnRowShowsItsPromptAgain) {
    ask_at(10, 25, "Color");
    view.at_input(display());
    answer("\" \"");
    // The old typing stays on the screen after the cursor; the prompt is what stands before it.
    ask_at(10, 25, "Color");
    EXPECT_EQ(view.at_input(display()), at(25, "Color? "));
    // Presented again with nothing changed, the open prompt is not written twice.
    EXPECT_EQ(view.at_input(display()), "");
    EXPECT_EQ(view.close_line(), "\n");
    EXPECT_EQ(view.close_line(), "");
}

TEST_F(ViewFixture, PagesShownDuringPausesComeAtTheNextQuestionAndARisingLineComesOnce) {
    screen.clear();
    print_at(5, 5, "A message shown for a moment");
    view.observe(display());
    // A rising line: each row shown once at a pause, the screen cleared in between.
    screen.clear();
    for (int row = TextScreen::rows; row >= 1; --row) {
        print_at(row, 20, "Welcome.");
        view.observe(display());
        screen.clear();
    }
    ask_at(15, 20, "Go on");
    EXPECT_EQ(view.at_input(display()), at(5, "A message shown for a moment\n") + "\n" +
                                            at(20, "Welcome.\n") + "\n" + at(20, "Go on? "));
}

TEST_F(ViewFixture, AWrappedLongAnswerIsNotWrittenAgain) {
    ask_at(23, 20, "Press Return");
    view.at_input(display());
    EXPECT_EQ(answer(std::string(300, 'y')), std::string(300, 'y') + "\n");
    // The echo of 255 characters ran over three rows and scrolled the window once.
    EXPECT_EQ(screen.cursor_row(), 24);
    print_at(24, 1, "Next");
    ask_at(25, 1, "Again");
    EXPECT_EQ(view.at_input(display()), "Next\nAgain? ");
}

TEST_F(ViewFixture, RowsThatBecameBlankAreNotWritten) {
    print_at(3, 1, "Gone soon");
    ask_at(10, 1, "Q");
    view.at_input(display());
    answer("a");
    print_at(3, 1, "         ");
    ask_at(11, 1, "Q");
    EXPECT_EQ(view.at_input(display()), "Q? ");
}

TEST_F(ViewFixture, TheEchoHoldsOnlyPrintableCharacters) {
    ask_at(1, 1, "Q");
    view.at_input(display());
    const std::vector<Key> keys = {{'A', 0},  {console::keys::backspace, 0},
                                   {0, 75},   {console::keys::escape, 0},
                                   {0x82, 0}, {console::keys::enter, 0}};
    EXPECT_EQ(view.given(display(), keys), "A\xC3\xA9\n");
}

TEST_F(ViewFixture, KeysWithoutEnterLeaveThePromptOpenAfterThem) {
    ask_at(10, 25, "Color");
    EXPECT_EQ(view.at_input(display()), at(25, "Color? "));
    // A terminal delivers a typed answer in pieces: each comes at a wait of its own.
    const std::vector<Key> typed = {{'N', 0}};
    EXPECT_EQ(view.given(display(), typed), "N");
    input.feed(screen, typed[0]);
    EXPECT_EQ(view.at_input(display()), "");
    const std::vector<Key> enter = {{console::keys::enter, 0}, {'x', 0}};
    EXPECT_EQ(view.given(display(), enter), "\n");
    EXPECT_EQ(view.close_line(), "");
}

TEST(PlainView, EveryPcCharacterIsWrittenAsItsGlyphOrAQuestionMark) {
    TextScreen screen;
    screen.clear();
    for (int code = 0; code < 256; ++code) {
        const std::uint8_t c = static_cast<std::uint8_t>(code);
        screen.locate(code / 64 + 1, code % 64 + 1);
        screen.write_run(std::string_view(reinterpret_cast<const char*>(&c), 1));
    }
    // A mark at the end of each row keeps its trailing blanks.
    for (int row = 1; row <= 4; ++row) {
        screen.locate(row, 65);
        screen.write_run("|");
    }
    PlainView utf8(true);
    const std::string written = utf8.at_input(Display{screen});
    EXPECT_TRUE(only_text(written));
    for (const char* glyph : {"\xE2\x98\xBA", "\xE2\x97\x98", "\xE2\x86\x90", "\xE2\x8C\x82",
                              "\xC3\xA9", "\xE2\x96\x91", "\xCF\x80", "\xC2\xA0|"})
        EXPECT_NE(written.find(glyph), std::string::npos) << glyph;
    EXPECT_EQ(written.substr(0, 4), " \xE2\x98\xBA");

    PlainView ascii(false);
    const std::string plain = ascii.at_input(Display{screen});
    EXPECT_EQ(plain.substr(0, 132),
              " " + std::string(31, '?') + " !\"#$%&'()*+,-./0123456789:;<=>?|\n" +
                  "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~?|\n");
    EXPECT_EQ(plain.substr(132), std::string(64, '?') + "|\n" + std::string(64, '?') + "|\n");
}

struct PlainRun {
    std::string out;
    int status = 0;
    std::string report;
    std::vector<game::Next> chain;
};

// The whole game on a plain host with virtual time, answered by `lines`; `wrap` may put another
// host around it.
PlainRun play(std::vector<std::string> lines,
              const std::function<std::unique_ptr<Host>(std::unique_ptr<Host>)>& wrap = {}) {
    PlainRun run;
    {
        auto plain = std::make_unique<PlainHost>(std::make_unique<MemoryPlainIo>(lines, run.out),
                                                 PlainSettings{true, true, true, 43200});
        VirtualTime& time = *plain->virtual_time();
        std::unique_ptr<Host> host = std::move(plain);
        if (wrap) host = wrap(std::move(host));
        game::Game game(*host);
        time.set_sound_tick([&game] { game.music.generator().tick(); });
        try {
            game::run_game(game, [&run](const game::Next& next) { run.chain.push_back(next); });
            host->leave_final_screen(game.display());
        } catch (const Shutdown& shutdown) {
            run.status = shutdown.status();
            run.report = shutdown.report();
        }
    }
    return run;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::vector<std::string> to_the_hut = {"N", "N", "n", "e", "e", "e", "e", "e", "e",
                                             "e", "s", "s", "s", "s", "s", "s", "s", ""};

TEST(PlainHost, AWholeGameFromLinesOrFromARecordingWritesTheStoredStream) {
    const std::string want =
        read_text(std::filesystem::path(VORN_TRANSCRIPTS) / "to_the_hut.plain");
    const PlainRun typed = play(to_the_hut);
    EXPECT_EQ(typed.status, 0);
    EXPECT_EQ(typed.out, want);
    EXPECT_TRUE(only_text(typed.out));

    // Replayed keys come already queued; the plain host echoes them as typed lines are.
    const Recording recording = parse_recording(
        read_text(std::filesystem::path(VORN_TRANSCRIPTS) / "to_the_hut.keys"), "to_the_hut.keys");
    const PlainRun replayed = play({}, [&](std::unique_ptr<Host> inner) {
        return std::make_unique<ReplayHost>(std::move(inner), recording, ReplayHost::Pace::at_once);
    });
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(replayed.out, want);
}

TEST(PlainHost, TheEndOfInputEndsTheRunAtOnceAndClosesTheOpenLine) {
    struct Case {
        std::vector<std::string> lines;
        std::string last_line;
    };
    const Case cases[] = {
        {{"N"}, at(25, "Would You Like To See The Credits?? \n")},
        {{"N", "N", "n"}, "(N)orth,(S)outh,(E)ast,(W)est,(F)ight,(B)oss,(Q)uit.\n"},
    };
    for (const Case& c : cases) {
        const PlainRun run = play(c.lines);
        EXPECT_EQ(run.status, PlainHost::status_input_ended);
        EXPECT_EQ(run.report, "the input ended before the game did");
        ASSERT_GE(run.out.size(), c.last_line.size());
        EXPECT_EQ(run.out.substr(run.out.size() - c.last_line.size()), c.last_line);
    }
}

TEST(PlainHost, AtTheMapEachCharacterIsAKeyAndAnEmptyLineIsEnter) {
    const PlainRun run = play({"N", "N", "n", "", "ee", "s"});
    ASSERT_EQ(run.status, PlainHost::status_input_ended);
    // Enter does nothing on the map, and shows as the empty line it was; "ee" walks twice, "s"
    // once.
    EXPECT_NE(run.out.find("(Q)uit.\n\nee\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("you are at     5             4\n"), std::string::npos) << run.out;
    std::size_t maps = 0;
    for (const game::Next& next : run.chain)
        maps += next.scene == game::SceneId::MapView ? 1 : 0;
    EXPECT_EQ(maps, 4u);
}

TEST(PlainHost, AnAnswerLineGoesThroughTheGamesAnswerRule) {
    struct Case {
        std::string line;
        bool to_credits;
    };
    const Case cases[] = {
        {"N", true},
        {"   N", true},
        {"N, and more", true},
        {"\"N\" more", true},
        {"N ", false},
        {"\x1b[31mN", false},  // the Esc is left out, "[31mN" stays
        {"\x1bN\r", true},     // control characters are left out
        {std::string(254, ' ') + "N" + std::string(45, 'x'), true},  // cut at 255 characters
        {std::string(255, ' ') + "N", false},
    };
    for (const Case& c : cases) {
        const PlainRun run = play({c.line});
        const bool credits =
            run.out.find("Would You Like To See The Credits??") != std::string::npos;
        EXPECT_EQ(credits, c.to_credits) << '"' << c.line << '"';
        EXPECT_TRUE(only_text(run.out));
    }
}

}  // namespace
}  // namespace vorn::host
