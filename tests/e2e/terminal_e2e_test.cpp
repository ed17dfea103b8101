#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <string>
#include <thread>

#include "child_process.h"
#include "terminal_game.h"

namespace vorn::e2e {
namespace {

TEST_F(TerminalGame, PlayFromTheFirstQuestionToTheHut) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??"));
    EXPECT_EQ(line(tmux().screen(), 10), std::string(24, ' ') + "Would You Like Color??");
    tmux().type_line("N");
    ASSERT_TRUE(tmux().wait_for_text("Would You Like To See The Credits??"));
    tmux().type_line("N");
    ASSERT_TRUE(tmux().wait_for_text("Then On With The Game We Go.?"));
    tmux().type_line("n");
    ASSERT_TRUE(tmux().wait_for_text("Your In A Desert."));
    std::string screen = tmux().screen();
    EXPECT_EQ(line(screen, 3), " D D * D D D D D D D");
    EXPECT_EQ(line(screen, 5), " D D D D $ D D D D D");
    EXPECT_EQ(line(screen, 6), " D D E D D D D D D D");
    EXPECT_EQ(line(screen, 13), "you are at     3             3");
    // East to (10, 3), then south to the hut at (10, 10).
    for (int x = 4; x <= 10; ++x) {
        tmux().send("e", true);
        ASSERT_TRUE(tmux().wait_for_text("you are at     " + std::to_string(x) + " "));
    }
    for (int y = 4; y <= 9; ++y) {
        tmux().send("s", true);
        ASSERT_TRUE(tmux().wait_for([y](const std::string& s) {
            return line(s, 13) == "you are at     10            " + std::to_string(y);
        })) << tmux().screen();
    }
    tmux().send("s", true);
    ASSERT_TRUE(tmux().wait_for_text("Press Return To See Ending?"));
    EXPECT_EQ(line(tmux().screen(), 18), std::string(19, ' ') + "found your long lost friend.");
    tmux().type_line("");
    EXPECT_EQ(exit_status(), 0);
    expect_terminal_given_back();
    // The ending and the farewell stay on the normal screen, below the command that started the
    // game, with nothing after them but the shell's own line.
    screen = tmux().screen();
    EXPECT_EQ(line(screen, 1), "VORN-E2E-BEFORE");
    EXPECT_EQ(line(screen, 2),
              "So you remeet your friend and tell him about your journey through the vorn and y");
    EXPECT_EQ(line(screen, 3), "ou then");
    EXPECT_EQ(line(screen, 7), "            THANKS FOR PLAYING. SEE YA");
    EXPECT_EQ(line(screen, 8), "");
    EXPECT_EQ(line(screen, 9), "See Ya. Hope You Injoyed The Vorn.");
    EXPECT_EQ(line(screen, 10), "VORN-E2E-AFTER");
}

// A normal end leaves its last screen in view, in its colours, once the full screen is left: the
// farewell after quitting from the map stands alone on the normal screen.
TEST_F(TerminalGame, TheFarewellStaysOnTheNormalScreenInItsColours) {
    start();
    answer("Would You Like Color??", "Y");
    answer("What Color Would You Like The Text to Be??", "Y");
    answer("Is This Color Ok?", "Y");
    answer("Would You Like To See The Credits??", "N");
    answer("Then On With The Game We Go.?", "n");
    ASSERT_TRUE(tmux().wait_for_text("(Q)uit.")) << tmux().screen();
    tmux().send("q", true);
    answer("Are You Sure You Want To Quit.?", "y");
    EXPECT_EQ(exit_status(), 0);
    EXPECT_EQ(killed_by(), 0);
    expect_terminal_given_back();
    const std::string screen = tmux().screen();
    EXPECT_EQ(line(screen, 1), "VORN-E2E-BEFORE");
    EXPECT_EQ(line(screen, 2), "See Ya. Hope You Injoyed The Vorn.");
    EXPECT_EQ(line(screen, 3), "VORN-E2E-AFTER");
    // Yellow on black from the 256-colour cube, and the shell's line in its own colours again.
    const std::string colored = line(tmux().screen_with_colors(), 2);
    EXPECT_NE(colored.find("\x1b[38;5;"), std::string::npos) << colored;
    EXPECT_NE(colored.find("See Ya. Hope You Injoyed The Vorn."), std::string::npos) << colored;
    EXPECT_EQ(line(tmux().screen_with_colors(), 3).find("38;5;"), std::string::npos);
}

// Into the mountain, through the monster fight and a key, to a new game. The fight is seeded from
// the real clock, so the walk answers whatever comes: a death asks to play again, a way past the
// monster leads through the round key and the pit. Either way a new game starts at (3, 3).
TEST_F(TerminalGame, MountainMonsterAndAKeyToANewGame) {
    start();
    to_the_map();
    for (int y = 4; y <= 6; ++y)
        tmux().send("s", true);
    answer("You Command?", "OPEN DOOR");
    ASSERT_TRUE(tmux().wait_for_text("Push return to see outcome.?")) << tmux().screen();
    const auto has = [](const std::string& screen, const char* text) {
        return screen.find(text) != std::string::npos;
    };
    // The next throw's screen can look exactly like this one, so each throw is told by the
    // cursor: a typed mark moves it on, and only the next question moves it again.
    const auto cursor = [this] {
        return tmux().format("cursor_x") + "," + tmux().format("cursor_y");
    };
    bool died = false;
    for (int round = 0; round < 200; ++round) {
        const std::string asked_at = cursor();
        tmux().send("x", true);
        ASSERT_TRUE(tmux().wait_for([&](const std::string&) { return cursor() != asked_at; }))
            << tmux().screen();
        const std::string typed_at = cursor();
        tmux().send("Enter");
        std::string screen;
        ASSERT_TRUE(tmux().wait_for([&](const std::string& s) {
            screen = s;
            return cursor() != typed_at &&
                   (has(s, "Want To Play Again?") || has(s, "Press Return To Try The Keys?") ||
                    has(s, "Push return to see outcome.?"));
        })) << tmux().screen();
        if (has(screen, "Want To Play Again?")) {
            died = true;
            break;
        }
        if (has(screen, "Press Return To Try The Keys?")) break;
    }
    if (died) {
        EXPECT_NE(tmux().screen().find("The monster claws you and he swipes out your face."),
                  std::string::npos);
        tmux().type_line("Y");
    } else {
        tmux().send("Enter");
        answer("What key would you like to try.?", "round");
        answer("Press Enter?", "");
        answer("Press Return For More?", "");
        answer("Press Return To See Outcome?", "");
        answer("Hit Return For More.?", "");
        answer("(C)limb out, (S)earch the area?", "C");
        ASSERT_TRUE(tmux().wait_for_text("'RIGHT'")) << tmux().screen();
        tmux().send("Enter");
    }
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) {
        return line(s, 3) == " D D * D D D D D D D" &&
               line(s, 13) == "you are at     3             3";
    })) << tmux().screen();
    tmux().send("q", true);
    answer("Are You Sure You Want To Quit.?", "y");
    EXPECT_EQ(exit_status(), 0);
    expect_terminal_given_back();
}

TEST_F(TerminalGame, CtrlCAtAQuestionEndsWithStatus130) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??"));
    tmux().send("abc", true);
    tmux().send("C-c");
    EXPECT_EQ(exit_status(), 130);
    expect_terminal_given_back();
}

TEST_F(TerminalGame, SignalsAtTheKeyWaitAndDuringARise) {
    for (const auto& [signal_name, status] : {std::pair{"TERM", 143}, std::pair{"HUP", 129}}) {
        SCOPED_TRACE(signal_name);
        start();
        to_the_map();
        signal_game(signal_name);
        EXPECT_EQ(exit_status(), status);
        EXPECT_EQ(read_text(dir_ / "before"), read_text(dir_ / "after"));
    }
    start();
    answer("Would You Like Color??", "N");
    answer("Would You Like To See The Credits??", "Y");
    ASSERT_TRUE(tmux().wait_for_text("Rendelmar"));
    signal_game("INT");
    EXPECT_EQ(exit_status(), 130);
    expect_terminal_given_back();
}

TEST_F(TerminalGame, ACrashStillGivesTheTerminalBack) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??"));
    signal_game("SEGV");
    EXPECT_EQ(exit_status(), 128 + 11);
    expect_terminal_given_back();
}

// Ctrl-C in a script stops the script: bash leaves a loop when a game in it dies by SIGINT, where
// it would start the next game after one that only exits with status 130.
TEST_F(TerminalGame, CtrlCInAShellLoopEndsTheLoop) {
    const std::string script = "cd " + dir_.path().string() + "; for i in 1 2; do LANG=C.UTF-8 " +
                               "TERM=tmux-256color SDL_AUDIODRIVER=dummy " + VORN_BINARY +
                               "; done; echo VORN-E2E-LOOP-\"DONE\"; exec sleep 600";
    open_session("bash -c " + TmuxSession::quote(script), 80, 25);
    ASSERT_TRUE(tmux().wait_for_text("T a r n v o l d e")) << tmux().screen();
    tmux().send("C-c");
    ASSERT_TRUE(tmux().wait_until_dead()) << tmux().screen();
    EXPECT_EQ(tmux().screen().find("VORN-E2E-LOOP-DONE"), std::string::npos) << tmux().screen();
    EXPECT_EQ(tmux().screen().find("T a r n"), std::string::npos) << tmux().screen();
}

// A terminal's answers that come late, as to a colour or version query, are no keys, even where
// a slow link splits them; a lone Esc is still the Esc key. The map would walk on the "e" of
// "XTerm" and open the boss screen on the "b" of "rgb".
TEST_F(TerminalGame, LateAndSlowTerminalAnswersAreNoKeys) {
    start();
    to_the_map();
    const auto slowly = [this](const std::string& first, const std::string& rest) {
        tmux().send(first, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tmux().send(rest, true);
    };
    tmux().send("\x1b]11;rgb:0000/0000/0000\x07", true);
    slowly("\x1bP>|XTe", "rm(379)\x1b\\");
    slowly("\x1b]10;rgb:ff", "ff/ffff/ffff\x1b\\");
    tmux().send("e", true);
    ASSERT_TRUE(tmux().wait_for_text("you are at     4             3")) << tmux().screen();
    // The boss screen's prompt echoes what it is given: the Left arrow split after its
    // introducer takes back a letter, and a lone Esc clears the line.
    tmux().send("b", true);
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) { return line(s, 1) == "A:>?"; }))
        << tmux().screen();
    tmux().send("ab", true);
    slowly("\x1b[", "D");
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) { return line(s, 1) == "A:>? a"; }))
        << tmux().screen();
    slowly("\x1b", "xy");
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) { return line(s, 1) == "A:>? xy"; }))
        << tmux().screen();
    tmux().send("Enter");
    tmux().send("s", true);
    ASSERT_TRUE(tmux().wait_for_text("you are at     4             3")) << tmux().screen();
    tmux().send("q", true);
    answer("Are You Sure You Want To Quit.?", "y");
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(TerminalGame, SuspendAndResumeRedrawsTheGame) {
    start_from_shell();
    to_the_map();
    tmux().send("C-z");
    // The shell's own "Stopped" may land on either screen, so look at the game instead: it has
    // left the full screen and is stopped.
    ASSERT_TRUE(tmux().wait_for([this](const std::string& s) {
        return s.find("Desert") == std::string::npos && tmux().format("alternate_on") == "0" &&
               game_states().find('T') != std::string::npos;
    })) << tmux().screen();
    tmux().type_line("fg");
    ASSERT_TRUE(tmux().wait_for_text("Your In A Desert.")) << tmux().screen();
    tmux().send("s", true);
    ASSERT_TRUE(tmux().wait_for_text("you are at     3             4"));
    tmux().send("q", true);
    answer("Are You Sure You Want To Quit.?", "y");
    EXPECT_EQ(exit_status(), 0);
    expect_terminal_given_back();
}

TEST_F(TerminalGame, SmallTerminalAsksToEnlargeAndGoesOnWhenItFits) {
    start(80, 23);
    ASSERT_TRUE(tmux().wait_for_text("80 x 24; this one is 80 x 23.")) << tmux().screen();
    EXPECT_NE(tmux().screen().find("(vorn --plain)"), std::string::npos) << tmux().screen();
    tmux().resize(90, 30);
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    // Centred in the larger terminal: five columns and two rows of margin.
    EXPECT_EQ(line(tmux().screen(), 12), std::string(29, ' ') + "Would You Like Color??");
    for (int i = 0; i < 10; ++i)
        tmux().resize(70 + 3 * i, 20 + i);
    tmux().resize(80, 25);
    ASSERT_TRUE(tmux().wait_for([](const std::string& s) {
        return line(s, 10) == std::string(24, ' ') + "Would You Like Color??";
    })) << tmux().screen();
    tmux().send("C-c");
    EXPECT_EQ(killed_by(), SIGINT);
    expect_terminal_given_back();
}

// While the request to enlarge shows, the game is held: a timed wait stops where it was and goes
// on when the game is seen again, keys typed meanwhile are dropped (the player cannot see what
// they would do), and Ctrl-C still ends the game.
TEST_F(TerminalGame, WhileTheRequestShowsTheGameIsHeld) {
    // The keys must reach the game while it is held, so the size comes back only once it has
    // read them.
    const auto shrink_and_type = [this](const std::string& keys) {
        tmux().resize(80, 23);
        ASSERT_TRUE(tmux().wait_for_text("this one is 80 x 23")) << tmux().screen();
        type_and_wait_until_read(keys + "\r");
        if (HasFatalFailure()) return;
        tmux().resize(80, 25);
    };
    start(80, 23);
    ASSERT_TRUE(tmux().wait_for_text("this one is 80 x 23")) << tmux().screen();
    // Longer than the whole title, had it not been held.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    tmux().resize(80, 25);
    // The title starts only now: had it gone on while held, its words would be long gone.
    ASSERT_TRUE(tmux().wait_for_text("T a r n v o l d e")) << tmux().screen();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();

    shrink_and_type("N");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??")) << tmux().screen();
    EXPECT_EQ(line(tmux().screen(), 10), std::string(24, ' ') + "Would You Like Color??");
    EXPECT_EQ(tmux().screen().find("Command Not Understood"), std::string::npos);
    to_the_map();
    shrink_and_type("ssee");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tmux().wait_for_text("(Q)uit.")) << tmux().screen();
    EXPECT_EQ(line(tmux().screen(), 13), "you are at     3             3");

    tmux().resize(80, 23);
    ASSERT_TRUE(tmux().wait_for_text("this one is 80 x 23")) << tmux().screen();
    tmux().send("C-c");
    EXPECT_EQ(killed_by(), SIGINT);
    expect_terminal_given_back();
}

TEST_F(TerminalGame, PastedEscapeSequencesNeverReachTheTerminal) {
    start();
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color??"));
    // A control string is dropped whole and a sequence that is no key is dropped; the text
    // between them is typed.
    tmux().send("\x1b]0;owned\x07\x1b[31mRED\x1b[2J" + std::string(300, 'x'), true);
    ASSERT_TRUE(tmux().wait_for_text("Would You Like Color?? REDxxx")) << tmux().screen();
    EXPECT_EQ(tmux().screen().find("owned"), std::string::npos) << tmux().screen();
    const std::string colored = tmux().screen_with_colors();
    EXPECT_EQ(colored.find("\x1b[31m"), std::string::npos) << colored;
    EXPECT_NE(tmux().format("pane_title"), "owned");
    EXPECT_NE(tmux().screen().find("Would You Like Color??"), std::string::npos);
    tmux().send("C-c");
    EXPECT_EQ(exit_status(), 130);
}

// A terminal this machine has no terminfo entry for plays with the nearest entry it has, and says
// so in one line once the game is over. /lib/terminfo holds only the base entries.
TEST_F(TerminalGame, ATerminalWithoutAnEntryPlaysAsTheNearestOne) {
    const std::pair<std::string, std::string> cases[] = {
        {"export TERM=made-up-terminal",
         "vorn: no terminfo entry for 'made-up-terminal'; played as 'xterm'\n"},
        {"export TERM=xterm-kitty TERMINFO_DIRS=/lib/terminfo",
         "vorn: no terminfo entry for 'xterm-kitty'; played as 'xterm-256color'\n"},
    };
    for (const auto& [setup, note] : cases) {
        SCOPED_TRACE(setup);
        start(80, 25, setup + "; exec 2>" + (dir_ / "err").string());
        to_the_map();
        tmux().send("q", true);
        answer("Are You Sure You Want To Quit.?", "y");
        EXPECT_EQ(exit_status(), 0);
        expect_terminal_given_back();
        EXPECT_EQ(line(tmux().screen(), 2), "See Ya. Hope You Injoyed The Vorn.");
        EXPECT_EQ(read_text(dir_ / "err"), note);
    }
}

// Curses cannot ask the frame buffer it writes into for the terminal's size: the first scroll
// region it sets up spans the terminal's real height, not the one in the terminal's description.
TEST(TerminalScreen, TheScrollRegionSpansTheTerminal) {
    for (const int rows : {25, 30}) {
        SCOPED_TRACE(rows);
        PtyProcess game({VORN_BINARY},
                        {"TERM=xterm-256color", "LANG=C.UTF-8", "SDL_AUDIODRIVER=dummy"}, rows, 80);
        // The first frame, up to the title's first pause.
        game.first_output();
        game.drain(std::chrono::milliseconds(500));
        const std::string start = game.output();
        kill(game.pid(), SIGTERM);
        const std::regex region("\x1b\\[(\\d+);(\\d+)r");
        std::smatch first;
        ASSERT_TRUE(std::regex_search(start, first, region));
        EXPECT_EQ(first[1], "1");
        EXPECT_EQ(first[2], std::to_string(rows));
    }
}

TEST(TerminalRefusal, NoTerminalOrNoTermIsOneLineAndNonZero) {
    const std::string game = "SDL_AUDIODRIVER=dummy " + std::string(VORN_BINARY);
    for (const std::string& command :
         {game + " </dev/null 2>&1",
          "env -u TERM script -qec " + TmuxSession::quote(game) + " /dev/null 2>&1"}) {
        SCOPED_TRACE(command);
        const std::string out = shell(command + "; echo \"status=$?\"");
        EXPECT_NE(out.find("vorn: "), std::string::npos) << out;
        EXPECT_EQ(out.find("\x1b"), std::string::npos) << "the terminal is not touched";
        EXPECT_EQ(out.find("status=0"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace vorn::e2e
