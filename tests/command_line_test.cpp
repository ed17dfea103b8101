// The command line of both programs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/launch/command_line.h"
#include "host/tick_sides/tick_sides.h"

namespace vorn::app {
namespace {

// Builds an argv as main would get it, with the program's name first, and returns the parsed line.
// It also checks on each call that the parser itself wrote nothing to standard error.
CommandLine parse(std::initializer_list<const char*> arguments, Frontend frontend) {
    std::vector<std::string> words = {frontend == Frontend::terminal ? "vorn" : "vorn-window"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so `words` must be complete before this loop:
    // a later insertion could move the strings and leave argv dangling.
    for (std::string& word : words)
        argv.push_back(word.data());
    // argv ends with a null pointer that argc does not count, which is why the size passed below
    // is that of `words`.
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    CommandLine line = parse_command_line(static_cast<int>(words.size()), argv.data(), frontend);
    // What is wrong is told in `err`, for the program to print.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return line;
}

TEST(CommandLine, ReadsEveryOption) {
    // A value may be a word of its own, as for --record, or be joined with an equals sign, as for
    // --replay; both forms are covered.
    const CommandLine line =
        parse({"--mute", "--plain", "--record", "out.keys", "--replay=in.keys", "--fast"},
              Frontend::terminal);
    // Stops the test here if parsing failed, since the lines below dereference the optional.
    ASSERT_TRUE(line.options);
    EXPECT_TRUE(line.options->mute);
    EXPECT_TRUE(line.options->plain);
    EXPECT_TRUE(line.options->fast);
    EXPECT_EQ(line.options->record, "out.keys");
    EXPECT_EQ(line.options->replay, "in.keys");
    const CommandLine none = parse({}, Frontend::window);
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->mute || none.options->plain || none.options->record);
    EXPECT_TRUE(none.options->save);
    EXPECT_EQ(none.options->kept, KeptChoice::ask);
    // Of --continue and --new the last one counts.
    const CommandLine kept =
        parse({"--no-save", "--new", "--continue", "--fast"}, Frontend::window);
    ASSERT_TRUE(kept.options);
    EXPECT_FALSE(kept.options->save);
    EXPECT_EQ(kept.options->kept, KeptChoice::go_on);
    EXPECT_TRUE(kept.options->fast);
    EXPECT_EQ(parse({"--continue", "--new"}, Frontend::terminal).options->kept, KeptChoice::afresh);
}

TEST(CommandLine, HelpAndVersionAnswerAndEnd) {
    for (const Frontend frontend : {Frontend::terminal, Frontend::window}) {
        // Help wins over the option before it: no options come back, so there is no game to start,
        // yet the status is 0.
        const CommandLine help = parse({"--mute", "-h"}, frontend);
        EXPECT_FALSE(help.options);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("--replay FILE"), std::string::npos) << help.out;
        // Compares two truths, so it fails both when the terminal's help lacks --plain and when
        // the window's help offers it.
        EXPECT_EQ(help.out.find("--plain") != std::string::npos, frontend == Frontend::terminal);
        const CommandLine version = parse({"--version"}, frontend);
        EXPECT_EQ(version.status, 0);
        // rfind with position 0 can match only at the very start. The space after the name keeps
        // "vorn-window" from passing as "vorn".
        EXPECT_EQ(version.out.rfind(frontend == Frontend::terminal ? "vorn " : "vorn-window ", 0),
                  0u);
        // It names the tick sides in the order they are tried.
        std::size_t at = 0;
        for (const host::TickSideKind& kind : host::tick_side_kinds()) {
            // Each search begins where the last name was found, so a name listed too early is not
            // found and the order is tested too.
            at = version.out.find("  " + std::string(kind.name) + " ", at);
            EXPECT_NE(at, std::string::npos) << kind.name << " in " << version.out;
        }
    }
}

TEST(CommandLine, AnythingElseIsAUsageError) {
    // Each case pairs arguments with the message expected for them. The doubled backslashes stand
    // for visible text: the single byte 0x1B must come back as the four characters \x1B.
    const struct {
        std::initializer_list<const char*> arguments;
        Frontend frontend;
        std::string err;
    } cases[] = {
        {{"--bogus"}, Frontend::terminal, "vorn: unrecognized option '--bogus'\n"},
        {{"--record"}, Frontend::terminal, "vorn: option '--record' requires an argument\n"},
        {{"--fast=1"}, Frontend::terminal, "vorn: option '--fast' doesn't allow an argument\n"},
        {{"-x"}, Frontend::terminal, "vorn: invalid option -- 'x'\n"},
        {{"game.keys"}, Frontend::terminal, "vorn: unexpected argument 'game.keys'\n"},
        // Nothing of an argument reaches the terminal as a control.
        {{"--\x1b]2;PWNED\x07"},
         Frontend::terminal,
         "vorn: unrecognized option '--\\x1B]2;PWNED\\x07'\n"},
        {{"-\x1b"}, Frontend::terminal, "vorn: invalid option -- '\\x1B'\n"},
        {{"\x1b[2J"}, Frontend::terminal, "vorn: unexpected argument '\\x1B[2J'\n"},
        {{"--plain"}, Frontend::window, "vorn-window: unrecognized option '--plain'\n"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parse(c.arguments, c.frontend);
        EXPECT_FALSE(line.options) << *c.arguments.begin();
        EXPECT_EQ(line.status, status_usage) << *c.arguments.begin();
        // The usage hint follows the message, and comparing the whole text leaves no room for
        // anything else in `err`.
        EXPECT_EQ(line.err, c.err + usage_hint(c.frontend));
    }
}

}  // namespace
}  // namespace vorn::app
