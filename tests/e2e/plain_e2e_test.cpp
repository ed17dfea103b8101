// The built program in plain mode: through pipes and through a pseudo-terminal, as a script and
// as a player at a dumb terminal use it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/transcript/transcript.h"
#include "child_process.h"
#include "tests/only_text.h"
#include "tests/temp_dir.h"
#include "tests/text_file.h"

namespace vorn::e2e {
namespace {

namespace fs = std::filesystem;

const std::string vorn = VORN_BINARY;
const fs::path transcripts = VORN_TRANSCRIPTS;

// The terminal turns each line end into CR LF; the program itself writes LF alone.
std::string without_carriage_returns(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

using testing_support::only_text;
using testing_support::read_text;
using testing_support::TempDir;
using testing_support::write_text;

// Nothing when `stream` is the one stored in the file `plain`, else where it differs.
std::optional<std::string> unlike(const std::string& stream, const fs::path& plain) {
    return app::stream_divergence(stream, read_text(plain), plain.string());
}

const std::vector<std::string> utf8 = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};

// The answers of the shortest game, straight to the hut, one line each.
const std::vector<std::string> to_the_hut = {"N", "N", "n", "e", "e", "e", "e", "e", "e",
                                             "e", "s", "s", "s", "s", "s", "s", "s", ""};

TEST(PlainThroughPipes, AWholeGameToTheHutWritesTheStoredStream) {
    std::string answers;
    for (const std::string& line : to_the_hut)
        answers += line + "\n";
    // Standard input is not a terminal, so plain mode is chosen without --plain.
    const Finished run = run_with_pipes({vorn, "--mute"}, answers, utf8);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "vorn: standard input is not a terminal: playing in plain mode\n");
    const auto unlike_stored = unlike(run.out, transcripts / "to_the_hut.plain");
    EXPECT_FALSE(unlike_stored) << *unlike_stored;
    EXPECT_TRUE(only_text(run.out));
}

TEST(PlainThroughPipes, TheEndOfInputEndsTheGameWithItsOwnStatus) {
    const std::pair<std::string, std::string> cases[] = {
        {"N\n", std::string(24, ' ') + "Would You Like To See The Credits?? \n"},
        {"N\nN\nn", "(N)orth,(S)outh,(E)ast,(W)est,(F)ight,(B)oss,(Q)uit.\n"},
    };
    for (const auto& [input, last_line] : cases) {
        const Finished run = run_with_pipes({vorn, "--plain", "--fast"}, input, utf8);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, "vorn: the input ended before the game did\n");
        ASSERT_GE(run.out.size(), last_line.size());
        EXPECT_EQ(run.out.substr(run.out.size() - last_line.size()), last_line);
        EXPECT_TRUE(only_text(run.out));
    }
}

TEST(PlainThroughPipes, EachTranscriptReplaysThroughTheCommandLine) {
    for (const auto& entry : fs::directory_iterator(transcripts)) {
        if (entry.path().extension() != ".keys") continue;
        fs::path plain = entry.path();
        plain.replace_extension(".plain");
        const Finished run = run_with_pipes(
            {vorn, "--replay", entry.path().string(), "--plain", "--fast"}, "", utf8);
        // A recording that stops before the farewell hands over to the input, which has ended.
        EXPECT_TRUE(run.status == 0 || run.status == 3) << entry.path() << ": " << run.status;
        const auto unlike_stored = unlike(run.out, plain);
        EXPECT_FALSE(unlike_stored) << *unlike_stored;
        EXPECT_TRUE(only_text(run.out));
    }
}

// In an 8-bit locale the stream is written and read in its character set: the PC characters it
// holds (é, £, ü) come as themselves, the rest as '?'.
TEST(PlainThroughPipes, ALatin1LocaleReadsAndWritesItsOwnCharacters) {
    const TempDir dir("vorn-locale");
    ASSERT_EQ(std::system(
                  ("localedef -i en_US -f ISO-8859-1 " + (dir / "latin1").string() + " 2>/dev/null")
                      .c_str()),
              0);
    // Typed in Latin-1: é, £ and ü, which the PC has; then a box line, which Latin-1 has not,
    // typed in UTF-8 where it is no character of Latin-1 at all.
    const Finished run = run_with_pipes({vorn, "--plain", "--fast"}, "\xe9\xa3\xfc\n",
                                        {"LOCPATH=" + dir.path().string(), "LC_ALL=latin1"});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.out.find("Would You Like Color?? \xe9\xa3\xfc\n"), std::string::npos) << run.out;
    EXPECT_TRUE(only_text(run.out));
}

TEST(PlainThroughPipes, ARecordingThatDoesNotFitStopsWithItsPlace) {
    const TempDir dir("vorn-plain");
    const fs::path bad = dir / "bad.keys";
    write_text(bad, "clock 100\nkey 0 N\\r\nclock 5\n");
    const Finished parts =
        run_with_pipes({vorn, "--replay", bad.string(), "--plain", "--fast"}, "", utf8);
    EXPECT_EQ(parts.status, 4);
    EXPECT_EQ(parts.err,
              "vorn: " + bad.string() +
                  ":3: the game waits for a key here, but the recording reads the clock\n");
    write_text(bad, "clock 100\nkey 0 N\\q\n");
    const Finished unreadable = run_with_pipes({vorn, "--replay", bad.string(), "--plain"}, "");
    EXPECT_EQ(unreadable.status, 4);
    EXPECT_EQ(unreadable.err, "vorn: " + bad.string() + ":2: unknown escape \\q\n");
    EXPECT_EQ(unreadable.out, "");
    const Finished missing =
        run_with_pipes({vorn, "--replay", (dir / "none.keys").string(), "--plain"}, "");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vorn: cannot read " + (dir / "none.keys").string() +
                               ": No such file or directory\n");
}

// Output that cannot be written is a failure of the run, said in one line, never a success.
TEST(PlainThroughPipes, StandardOutputThatCannotBeWrittenIsOneLineAndStatus1) {
    std::string answers;
    for (const std::string& line : to_the_hut)
        answers += line + "\n";
    for (const std::string arguments : {"--plain --fast --mute", "--help", "--version"}) {
        const Finished run = run_with_pipes(
            {"/bin/sh", "-c", "exec \"$0\" " + arguments + " > /dev/full", vorn}, answers, utf8);
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_EQ(run.err, "vorn: cannot write to standard output: No space left on device\n")
            << arguments;
    }
}

TEST(PlainThroughPipes, ARecordingThatCannotBeWrittenIsOneLineAndStatus1) {
    const Finished full =
        run_with_pipes({vorn, "--plain", "--fast", "--record", "/dev/full"}, "N\nN\nn\n", utf8);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "vorn: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(full.out, "");
}

TEST(PlainInATerminal, ARecordingWhoseFolderIsRemovedEndsTheGameWithOneLine) {
    const TempDir dir("vorn-record");
    const std::string keys = (dir / "game.keys").string();
    write_text(keys, "an older file that the recording replaces\n");
    PtyProcess game({vorn, "--plain", "--mute", "--record", keys}, utf8);
    ASSERT_TRUE(game.wait_for("Would You Like Color?? ")) << game.output();
    game.write("N\n");
    ASSERT_TRUE(game.wait_for("Credits?? ")) << game.output();
    // The file is replaced, and each event is in it as soon as it happens.
    const std::string made = read_text(keys);
    EXPECT_EQ(made.rfind("# vorn ", 0), 0u) << made;
    EXPECT_EQ(made.find("older"), std::string::npos) << made;
    EXPECT_NE(made.find("\nkey "), std::string::npos) << made;
    fs::remove_all(dir.path());
    game.write("N\n");
    EXPECT_EQ(game.wait_exit(), 1);
    EXPECT_NE(game.output().find("vorn: cannot write the recording to " + keys +
                                 ": it is no longer there\r\n"),
              std::string::npos)
        << game.output();
}

TEST(PlainInATerminal, TermDumbChoosesPlainModeAndAWholeGameWritesTheStoredStream) {
    std::vector<std::string> environment = utf8;
    environment.push_back("TERM=dumb");
    PtyProcess game({vorn, "--mute"}, environment);
    const std::string chosen = "vorn: TERM is dumb: playing in plain mode\r\n";
    ASSERT_TRUE(game.wait_for(chosen)) << game.output();
    // Each answer is typed once the game waits for it; the terminal echoes it. On the map the
    // position line is the last written before the key wait.
    const std::vector<std::string> waits = {"Color?? ", "Credits?? ", "Go.? "};
    for (std::size_t i = 0; i < to_the_hut.size(); ++i) {
        const std::string wait = i < waits.size()            ? waits[i]
                                 : i + 1 < to_the_hut.size() ? "you are at"
                                                             : "Ending? ";
        ASSERT_TRUE(game.wait_for(wait)) << i << "\n" << game.output();
        if (wait == "you are at") {
            ASSERT_TRUE(game.wait_for("\r\n")) << i << "\n" << game.output();
        }
        game.write(to_the_hut[i] + "\n");
    }
    EXPECT_EQ(game.wait_exit(), 0);
    ASSERT_EQ(game.output().rfind(chosen, 0), 0u);
    const std::string stream = without_carriage_returns(game.output().substr(chosen.size()));
    const auto unlike_stored = unlike(stream, transcripts / "to_the_hut.plain");
    EXPECT_FALSE(unlike_stored) << *unlike_stored;
    EXPECT_TRUE(only_text(stream));
}

TEST(PlainInATerminal, APastedLongAnswerGoesThroughTheAnswerRuleAndCtrlDEndsTheGame) {
    PtyProcess game({vorn, "--plain", "--mute"}, utf8);
    ASSERT_TRUE(game.wait_for("Would You Like Color?? ")) << game.output();
    // 300 characters: the game keeps 255 of them, and leading blanks do not count in the answer.
    game.write(std::string(254, ' ') + "N" + std::string(45, 'x') + "\n");
    ASSERT_TRUE(game.wait_for("Would You Like To See The Credits?? ")) << game.output();
    game.write(std::string(255, ' ') + "N" + std::string(44, 'x') + "\n");
    ASSERT_TRUE(game.wait_for("Command Not Understood\r\n")) << game.output();
    ASSERT_TRUE(game.wait_for("Would You Like To See The Credits?? ")) << game.output();
    game.write("\x04");
    EXPECT_EQ(game.wait_exit(), 3);
    EXPECT_NE(game.output().find("vorn: the input ended before the game did"), std::string::npos);
    EXPECT_TRUE(only_text(without_carriage_returns(game.output())));
}

// On a terminal in its own line mode the arrows and Esc arrive inside the line as the bytes the
// terminal sends for them, and the terminal echoes them as such: they edit the answer as the
// game's keys do, and the line as the game took it follows.
TEST(PlainInATerminal, TheArrowsAndEscEditTheLineAsTheGamesKeysDo) {
    PtyProcess game({vorn, "--plain", "--mute"}, utf8);
    ASSERT_TRUE(game.wait_for("Would You Like Color?? ")) << game.output();
    game.write("Nx\x1b[D\n");
    ASSERT_TRUE(game.wait_for("Would You Like Color?? N\r\n")) << game.output();
    ASSERT_TRUE(game.wait_for("Would You Like To See The Credits?? ")) << game.output();
    game.write("maybe\x1bN\n");
    ASSERT_TRUE(game.wait_for("Would You Like To See The Credits?? N\r\n")) << game.output();
    ASSERT_TRUE(game.wait_for("Then On With The Game We Go.? ")) << game.output();
    // Another sequence is no key at all: the Up arrow leaves "n" alone.
    game.write("n\x1b[A\n");
    ASSERT_TRUE(game.wait_for("you are at")) << game.output();
    EXPECT_EQ(game.output().find("Command Not Understood"), std::string::npos) << game.output();
}

// Stopped (as Ctrl-Z does, or here SIGSTOP, since a terminal's own Ctrl-Z does not stop a
// program that no shell started) and continued, the game writes the question that waits again,
// below what the shell wrote meanwhile.
TEST(PlainInATerminal, AfterAStopTheQuestionThatWaitsIsWrittenAgain) {
    PtyProcess game({vorn, "--plain", "--mute"}, utf8);
    ASSERT_TRUE(game.wait_for("Would You Like Color?? ")) << game.output();
    kill(game.pid(), SIGSTOP);
    kill(game.pid(), SIGCONT);
    ASSERT_TRUE(game.wait_for("Would You Like Color?? ")) << game.output();
    game.write("N\n");
    ASSERT_TRUE(game.wait_for("Would You Like To See The Credits?? ")) << game.output();
}

// `vorn | tee log` with the keys typed on a terminal: the terminal echoes them there, and the
// stream, which it never sees, holds every answer after its prompt and every empty line.
TEST(PlainInATerminal, AStreamIntoAPipeHoldsTheAnswersTypedOnTheTerminal) {
    const TempDir dir("vorn-plain");
    const fs::path log = dir / "log";
    PtyProcess game({"/bin/sh", "-c", vorn + " --plain --mute | cat > " + log.string()}, utf8);
    const auto wait_for_log = [&log](const std::string& text) {
        for (int i = 0; i < 1500; ++i) {
            if (read_text(log).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    ASSERT_TRUE(wait_for_log("Would You Like Color?? ")) << read_text(log);
    game.write("N\n");
    ASSERT_TRUE(wait_for_log("Would You Like To See The Credits?? ")) << read_text(log);
    game.write(
        "Y\x7f"
        "N\n");
    ASSERT_TRUE(wait_for_log("Then On With The Game We Go.? ")) << read_text(log);
    game.write("\x04");
    game.wait_exit();
    const std::string stream = read_text(log);
    EXPECT_NE(stream.find(std::string(24, ' ') + "Would You Like Color?? N\n\n" +
                          std::string(24, ' ') + "Would You Like To See The Credits?? N\n\n" +
                          std::string(19, ' ') + "Then On With The Game We Go.? \n"),
              std::string::npos)
        << stream;
    EXPECT_TRUE(only_text(stream));
}

TEST(PlainInATerminal, CtrlCEndsTheGameAsASignalDoes) {
    PtyProcess game({vorn, "--plain", "--mute"}, utf8);
    ASSERT_TRUE(game.wait_for("Would You Like Color?? ")) << game.output();
    game.write("\x03");
    EXPECT_EQ(game.wait_exit(), 130);
    EXPECT_EQ(game.killed_by(), SIGINT);
}

}  // namespace
}  // namespace vorn::e2e
