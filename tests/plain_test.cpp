// The plain host: the screen written out as lines, answers read as lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/transcript/transcript.h"
#include "console/line_input.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/common/cp437.h"
#include "host/plain/plain_host.h"
#include "host/plain_view/plain_view.h"
#include "host/recording/replay_host.h"
#include "tests/memory_plain_io.h"
#include "tests/only_text.h"
#include "tests/position_line.h"
#include "tests/text_file.h"

namespace vorn::host {
namespace {

using console::Key;
using console::TextScreen;

std::string at(int column, const std::string& text) {
    return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

using testing_support::only_text;
using testing_support::position_line;
using testing_support::read_text;

// A screen written by hand, asked about as the game would.
struct ViewFixture : ::testing::Test {
    TextScreen screen;
    PlainView view;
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
        std::vector<Key> keys = console::keys_of(line);
        keys.push_back({console::keys::enter, 0});
        const std::string echo = view.given(display(), keys, false);
        for (Key key : keys)
            input.feed(screen, key);
        return echo;
    }
};

TEST_F(ViewFixture, ChangedRowsComeTopToBottomAndTheQuestionRowLastAsAnOpenPrompt) {
    print_at(3, 20, "Second row down   ");
    print_at(1, 5, "First");
    ask_at(10, 25, "Name");
    EXPECT_EQ(view.update(display()),
              at(5, "First\n") + at(20, "Second row down\n") + at(25, "Name? "));
    EXPECT_EQ(answer("Bob"), "Bob\n");

    // Without a clear only what changed is written; the echoed answer is not written again.
    print_at(12, 20, "More text");
    ask_at(14, 20, "Again");
    EXPECT_EQ(view.update(display()), at(20, "More text\n") + at(20, "Again? "));
    answer("x");
}

// After a clear the screen is either the one heard, drawn again, or a new one.
TEST_F(ViewFixture, AClearStartsANewScreenOnlyWhenTheScreenIsNotTheOneHeardDrawnAgain) {
    const auto draw = [this](std::string_view third) {
        screen.clear();
        print_at(1, 1, "One");
        print_at(2, 1, "Two");
        if (!third.empty()) print_at(3, 1, third);
        ask_at(10, 1, "Go on");
    };
    draw("Three");
    EXPECT_EQ(view.update(display()), "One\nTwo\nThree\nGo on? ");
    answer("a");
    // The same screen drawn again: only what changed, and no empty line.
    draw("Three, changed");
    EXPECT_EQ(view.update(display()), "Three, changed\nGo on? ");
    answer("b");
    // Drawn again with nothing changed: the question alone.
    draw("Three, changed");
    EXPECT_EQ(view.update(display()), "Go on? ");
    answer("c");
    // A row heard is gone: a new screen, written whole.
    draw("");
    EXPECT_EQ(view.update(display()), "\nOne\nTwo\nGo on? ");
    answer("d");
    // Nothing heard is kept: a new screen too.
    screen.clear();
    print_at(1, 1, "Elsewhere");
    ask_at(10, 1, "Now");
    EXPECT_EQ(view.update(display()), "\nElsewhere\nNow? ");
}

TEST_F(ViewFixture, EachLineComesAsSoonAsItShowsAndARisingLineComesOnce) {
    screen.clear();
    print_at(5, 5, "A message shown for a moment");
    EXPECT_EQ(view.update(display()), at(5, "A message shown for a moment\n"));
    // A rising line: each row shown once at a pause, the screen cleared in between.
    screen.clear();
    std::string risen;
    for (int row = TextScreen::rows; row >= 1; --row) {
        print_at(row, 20, "Welcome.");
        risen += view.update(display());
        // Written at the first pause, as the line shows.
        if (row == TextScreen::rows) {
            EXPECT_EQ(risen, "\n" + at(20, "Welcome.\n"));
        }
        screen.clear();
    }
    EXPECT_EQ(risen, "\n" + at(20, "Welcome.\n"));
    ask_at(15, 20, "Go on");
    EXPECT_EQ(view.update(display()), "\n" + at(20, "Go on? "));
}

TEST_F(ViewFixture, ARowThatContinuesTheRunAboveIsJoinedToIt) {
    const std::string sentence =
        "So you remeet your friend and tell him about your journey "
        "through the vorn and you then";
    screen.clear();
    screen.print_text(sentence);
    screen.end_line();
    EXPECT_EQ(view.update(display()), sentence + "\n");
    // A change to the continued part writes the line whole again.
    const std::string changed = sentence.substr(0, 80) + "ou now!";
    screen.locate(1, 1);
    screen.print_text(changed);
    screen.end_line();
    EXPECT_EQ(view.update(display()), changed + "\n");
    // A row that only follows a full one is not joined to it.
    screen.clear();
    print_at(1, 1, std::string(80, 'a'));
    print_at(2, 1, "b");
    EXPECT_EQ(view.update(display()), "\n" + std::string(80, 'a') + "\nb\n");
}

TEST_F(ViewFixture, AWrappedLongAnswerIsNotWrittenAgain) {
    ask_at(23, 20, "Press Return");
    view.update(display());
    EXPECT_EQ(answer(std::string(300, 'y')), std::string(255, 'y') + "\n");
    // The echo of 255 characters ran over three rows and scrolled the window once.
    EXPECT_EQ(screen.cursor_row(), 24);
    print_at(24, 1, "Next");
    ask_at(25, 1, "Again");
    EXPECT_EQ(view.update(display()), "Next\nAgain? ");
}

TEST_F(ViewFixture, RowsThatBecameBlankAreNotWritten) {
    print_at(3, 1, "Gone soon");
    ask_at(10, 1, "Q");
    view.update(display());
    answer("a");
    print_at(3, 1, "         ");
    ask_at(11, 1, "Q");
    EXPECT_EQ(view.update(display()), "Q? ");
}

// The answer is heard as the game's screen shows it once the line's editing keys have done their
// work; where a terminal has echoed the keys, only a line they edited comes again.
TEST_F(ViewFixture, TheAnswerIsHeardAsTheGameEditedIt) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool terminal_echoed;
        std::string heard;
    };
    const Key enter{console::keys::enter, 0};
    const Key left{0, console::keys::scan_left};
    const Key escape{console::keys::escape, 0};
    const Key backspace{console::keys::backspace, 0};
    const Case cases[] = {
        {"typed", {{'N', 0}, enter}, false, "N\n"},
        {"typed and echoed", {{'N', 0}, enter}, true, ""},
        {"the Left arrow takes one back", {{'N', 0}, {'x', 0}, left, enter}, false, "N\n"},
        {"Esc clears the line", {{'a', 0}, {'b', 0}, escape, {'y', 0}, enter}, false, "y\n"},
        {"edited and echoed", {{'N', 0}, {'x', 0}, backspace, enter}, true, "Q? N\n"},
        {"a PC character", {{0x82, 0}, enter}, false, "\xC3\xA9\n"},
        {"keys after Enter wait for the next question", {{'a', 0}, enter, {'b', 0}}, false, "a\n"},
    };
    for (const Case& c : cases) {
        TextScreen fresh;
        screen = fresh;
        view = PlainView();
        ask_at(1, 1, "Q");
        EXPECT_EQ(view.update(display()), "Q? ") << c.name;
        const std::string heard = view.given(display(), c.keys, c.terminal_echoed);
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_TRUE(only_text(heard)) << c.name;
        EXPECT_EQ(view.close_line(), "") << c.name;
    }
}

TEST_F(ViewFixture, KeysWithoutEnterLeaveThePromptOpenAfterThem) {
    ask_at(10, 25, "Color");
    EXPECT_EQ(view.update(display()), at(25, "Color? "));
    // A terminal delivers a typed answer in pieces: each comes at a wait of its own.
    const std::vector<Key> typed = {{'N', 0}};
    EXPECT_EQ(view.given(display(), typed, false), "N");
    input.feed(screen, typed[0]);
    EXPECT_EQ(view.update(display()), "");
    EXPECT_EQ(view.prompt_again(), at(25, "Color? N"));
    const std::vector<Key> enter = {{console::keys::enter, 0}, {'x', 0}};
    EXPECT_EQ(view.given(display(), enter, false), "\n");
    EXPECT_EQ(view.close_line(), "");
    EXPECT_EQ(view.prompt_again(), "");
}

TEST_F(ViewFixture, AQuestionAskedAgainOverItsOwnRowShowsItsPromptAgain) {
    ask_at(10, 25, "Color");
    view.update(display());
    answer("\" \"");
    // The old typing stays on the screen after the cursor; the prompt is what stands before it.
    ask_at(10, 25, "Color");
    EXPECT_EQ(view.update(display()), at(25, "Color? "));
    // Shown again with nothing changed, the open prompt is not written twice.
    EXPECT_EQ(view.update(display()), "");
    EXPECT_EQ(view.close_line(), "\n");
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
    PlainView utf8;
    const std::string written = utf8.update(Display{screen});
    EXPECT_TRUE(only_text(written));
    for (const char* glyph : {"\xE2\x98\xBA", "\xE2\x97\x98", "\xE2\x86\x90", "\xE2\x8C\x82",
                              "\xC3\xA9", "\xE2\x96\x91", "\xCF\x80", "\xC2\xA0|"})
        EXPECT_NE(written.find(glyph), std::string::npos) << glyph;
    EXPECT_EQ(written.substr(0, 4), " \xE2\x98\xBA");

    PlainView ascii([](char32_t glyph) {
        return std::string(1, glyph < 0x7F ? static_cast<char>(glyph) : '?');
    });
    const std::string plain = ascii.update(Display{screen});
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
        auto plain =
            std::make_unique<PlainHost>(std::make_unique<MemoryPlainIo>(lines, run.out),
                                        PlainSettings{.virtual_time = true, .clock_start = 43200});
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

const std::vector<std::string> to_the_hut = {"N", "N", "n", "e", "e", "e", "e", "e", "e",
                                             "e", "s", "s", "s", "s", "s", "s", "s", ""};

TEST(PlainHost, AWholeGameFromLinesOrFromARecordingWritesTheStoredStream) {
    const std::filesystem::path stored =
        std::filesystem::path(VORN_TRANSCRIPTS) / "to_the_hut.plain";
    const std::string want = read_text(stored);
    const PlainRun typed = play(to_the_hut);
    EXPECT_EQ(typed.status, 0);
    const auto typed_unlike = app::stream_divergence(typed.out, want, stored.string());
    EXPECT_FALSE(typed_unlike) << *typed_unlike;
    EXPECT_TRUE(only_text(typed.out));

    // Replayed keys come already queued; the plain host echoes them as typed lines are.
    const Recording recording = parse_recording(
        read_text(std::filesystem::path(VORN_TRANSCRIPTS) / "to_the_hut.keys"), "to_the_hut.keys");
    const PlainRun replayed = play({}, [&](std::unique_ptr<Host> inner) {
        return std::make_unique<ReplayHost>(std::move(inner), recording, ReplayHost::Pace::at_once);
    });
    EXPECT_EQ(replayed.status, 0);
    const auto replayed_unlike = app::stream_divergence(replayed.out, want, stored.string());
    EXPECT_FALSE(replayed_unlike) << *replayed_unlike;
}

// The lines of `stream` after the first that starts with `from`.
std::vector<std::string> lines_after(const std::string& stream, const std::string& from) {
    std::vector<std::string> lines;
    std::istringstream in(stream);
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        if (found) lines.push_back(line);
        found = found || line.rfind(from, 0) == 0;
    }
    return lines;
}

std::vector<std::string> map_at(int x, int y) {
    std::vector<std::string> rows;
    for (int row = 1; row <= 10; ++row) {
        std::string text;
        for (int column = 1; column <= 10; ++column)
            text += x == column && y == row   ? " *"
                    : column == 5 && row == 5 ? " $"
                    : column == 3 && row == 6 ? " E"
                                              : " D";
        rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Short recordings replayed on virtual time, and what the stream says after a given line.
TEST(PlainHost, ShortRecordingsWriteWhatTheScreenShowedInOrder) {
    const std::vector<std::string> first_map =
        map_at(3, 3) +
        std::vector<std::string>{"Your In A Desert.", position_line(3, 3),
                                 "Where do you want to go, Sir? (N,S,E,W,F,Q)",
                                 "(N)orth,(S)outh,(E)ast,(W)est,(F)ight,(B)oss,(Q)uit."};
    const std::string to_map = "clock 100\nkey 0 N\\r\nkey 0 N\\r\nkey 0 n\\r\n";
    const std::string arena = "                   ";
    struct Case {
        const char* name;
        std::string recording;
        std::string from;
        std::vector<std::string> then;
    };
    const Case cases[] = {
        {"keys typed during the credits answer the question after them",
         "clock 100\nkey 0 N\\r\nkey 0 Y\\r\nahead 0.1 n\\r\n",
         "                   Also My Friend Pashkavi.",
         std::vector<std::string>{"", "                   Then On With The Game We Go.? n", ""} +
             first_map},
        {"a key typed during a rising line acts on the map it was typed for",
         "clock 100\nkey 0 N\\r\nkey 0 N\\r\nkey 0 N\\r\nahead 0.1 e\n",
         "                              Welcome To The Vorn.",
         std::vector<std::string>{""} + first_map +
             std::vector<std::string>{map_at(4, 3)[2], position_line(4, 3)}},
        {"keys typed during a tune answer the next question",
         to_map + "key 0 e\nkey 0 e\nkey 0 s\nkey 0 s\nkey 0 \\r\nkey 0 S\\r\nkey 0 L\\r\n"
                  "key 0 S\\r\nkey 0 \\r\nahead 0.5 T\\r\n",
         arena + "Press Return For More? ",
         {"", arena + "You see lots of spiderwebs, Then you think that this is",
          arena + "this might not be a good idea", arena + "Want to (T)urn Back. Or (C)ontinue.? T",
          "", arena + "You take a left and come to what looks like a",
          arena + "dinning room. The big round table with tallback",
          arena + "chairs. And one throne over on the other side",
          arena + "of the room. It looks like where the king sat.",
          arena + "You Can. (S)earch, (L)eave room? "}},
        {"three steps on the map write the rows that changed and the position",
         to_map + "key 0 e\nkey 0 s\nkey 0 w\n",
         "(N)orth,(S)outh",
         {"e", map_at(4, 3)[2], position_line(4, 3), "s", map_at(4, 4)[2], map_at(4, 4)[3],
          position_line(4, 4), "w", map_at(3, 4)[3], position_line(3, 4)}},
        {"a clear and the same screen drawn again write only what changed",
         to_map + "key 0 f\nkey 0 x\\r\n",
         arena + "(D)emon,(F)ighter,(M)agician,(T)heif?? x",
         {arena + "Command Not Understood!!!!!", arena + "What Will You Do. Your Last Choise Wasx",
          arena + "(D)emon,(F)ighter,(M)agician,(T)heif?? "}},
        {"a clear and a new screen start with an empty line and the screen whole",
         to_map + "key 0 f\n",
         "f",
         {"", arena + "You Have A Choice.", arena + "Fight A Demon.", arena + "Fight A Fighter.",
          arena + "Fight A Magician.", arena + "Fight A Theif.",
          arena + "Quit Back To Where You Where.",
          arena + "What Will You Do. Your Last Choise Wasn",
          arena + "(D)emon,(F)ighter,(M)agician,(T)heif?? "}},
        {"the ending reads as its sentences, each line whole",
         read_text(std::filesystem::path(VORN_TRANSCRIPTS) / "to_the_hut.keys"),
         arena + "Press Return To See Ending? ",
         {"",
          "So you remeet your friend and tell him about your journey through the vorn and you "
          "then",
          "you say that you are glad you found him. But you have to leave a letter to his future",
          "GREAT GREAT GREAT Grand son that he will be incountering Brandivel I.",
          "            THANKS FOR PLAYING. SEE YA", "See Ya. Hope You Injoyed The Vorn."}},
    };
    for (const Case& c : cases) {
        const Recording recording = parse_recording(c.recording, "case.keys");
        const PlainRun run = play({}, [&](std::unique_ptr<Host> inner) {
            return std::make_unique<ReplayHost>(std::move(inner), recording,
                                                ReplayHost::Pace::at_once);
        });
        EXPECT_EQ(lines_after(run.out, c.from), c.then) << c.name << "\n" << run.out;
    }
}

// Each question that a golden transcript's screens show, with the prompt up to the cursor, is in
// its plain stream.
TEST(PlainHost, EachTranscriptsStreamHoldsEveryQuestionItsScreensShow) {
    for (const auto& entry : std::filesystem::directory_iterator(VORN_TRANSCRIPTS)) {
        if (entry.path().extension() != ".screens") continue;
        std::filesystem::path plain = entry.path();
        plain.replace_extension(".plain");
        const std::string stream = read_text(plain);
        std::istringstream steps(read_text(entry.path()));
        int cursor_row = 0;
        int cursor_column = 0;
        std::size_t questions = 0;
        for (std::string line; std::getline(steps, line);) {
            if (line.rfind("after ", 0) == 0) {
                const std::size_t at = line.find("cursor ");
                cursor_row =
                    line.find(" shown") == std::string::npos ? 0 : std::stoi(line.substr(at + 7));
                cursor_column = std::stoi(line.substr(line.find(',', at) + 1));
                continue;
            }
            const std::size_t bar = line.find('|');
            if (cursor_row == 0 || bar == std::string::npos ||
                std::stoi(line.substr(0, bar)) != cursor_row)
                continue;
            const std::string prompt =
                line.substr(bar + 1).substr(0, static_cast<std::size_t>(cursor_column - 1));
            EXPECT_NE(stream.find("\n" + prompt), std::string::npos)
                << entry.path().filename() << ": " << prompt;
            ++questions;
            cursor_row = 0;
        }
        EXPECT_GT(questions, 0u) << entry.path().filename();
    }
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
        {"Nx\x1b[D", true},    // the Left arrow takes the x back
        {"Nx\x1bOD", true},    // as the keypad in application mode sends it
        {"Nx\x7f", true},      // DEL is Backspace
        {"Nx\b", true},        // and so is BS
        {"maybe\x1bN", true},  // Esc clears the line
        {"maybe\x1b", false},  // at the end of the line too, which leaves it empty
        {"\x1b[31mN", true},   // a sequence that is no key is left out whole
        {"N\x1b[A", true},     // the Up arrow edits nothing
        {"N\t\r", true},       // other control characters are left out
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
