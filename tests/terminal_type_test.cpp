/*
 * Checks how a terminal's name becomes an ordered list of names to try, how the first of them with
 * an entry is picked, and how the messages to the player are worded. The choice runs through the
 * same kind of input as the list, but asks a lookup passed in by the test, so its result does not
 * hang on which terminfo entries are installed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/terminal/terminal_type.h"

namespace vorn::host {
namespace {

using Names = std::vector<std::string>;

struct CandidateCase {
    TerminalNames names;
    Names candidates;
};

TEST(TerminalType, TriesTheNameThenWithoutSuffixesThenXtermKinds) {
    const CandidateCase cases[] = {
        {{"xterm-256color", "", ""}, {"xterm-256color", "xterm"}},
        {{"xterm-kitty", "", ""}, {"xterm-kitty", "xterm-256color", "xterm"}},
        {{"foo-256color", "", ""}, {"foo-256color", "foo", "xterm"}},
        {{"screen-256color-bce", "", ""},
         {"screen-256color-bce", "screen-256color", "screen", "xterm"}},
        {{"alacritty-direct", "", ""},
         {"alacritty-direct", "alacritty", "xterm-256color", "xterm"}},
        {{"foot-extra", "", ""}, {"foot-extra", "xterm-256color", "xterm"}},
        {{"wezterm", "", ""}, {"wezterm", "xterm-256color", "xterm"}},
        {{"no-such-terminal", "", ""}, {"no-such-terminal", "xterm"}},
        // A suffix alone is a name, not a suffix.
        {{"-256color", "", ""}, {"-256color", "xterm"}},
        // Over ssh TERM may be all there is; where the terminal says more, that counts too.
        {{"weird", "iTerm.app", ""}, {"weird", "xterm-256color", "xterm"}},
        {{"weird", "WezTerm", ""}, {"weird", "xterm-256color", "xterm"}},
        {{"weird", "", "truecolor"}, {"weird", "xterm-256color", "xterm"}},
        {{"weird", "", "gnome-terminal"}, {"weird", "xterm-256color", "xterm"}},
        {{"weird", "Apple_Terminal", "yes"}, {"weird", "xterm"}},
    };
    for (const CandidateCase& c : cases) {
        SCOPED_TRACE(std::string(c.names.term) + " / " + std::string(c.names.term_program) + " / " +
                     std::string(c.names.colorterm));
        EXPECT_EQ(terminal_type_candidates(c.names), c.candidates);
    }
}

TEST(TerminalType, ChoosesTheFirstThatHasAnEntryOrNone) {
    // 'foo-256color' is left out on purpose: its list is foo-256color, foo, xterm, so the answer
    // must be 'foo' although 'xterm' has an entry too.
    const std::set<std::string> machine = {"xterm", "xterm-256color", "foo"};
    const auto has = [&machine](const std::string& name) { return machine.count(name) > 0; };
    EXPECT_EQ(choose_terminal_type({"xterm-kitty", "", ""}, has), "xterm-256color");
    EXPECT_EQ(choose_terminal_type({"foo-256color", "", ""}, has), "foo");
    EXPECT_EQ(choose_terminal_type({"made-up", "", ""}, has), "xterm");
    EXPECT_EQ(choose_terminal_type({"xterm-256color", "", ""}, has), "xterm-256color");
    // With no entry for any candidate the result is empty; even plain 'xterm' is not assumed to
    // exist.
    EXPECT_EQ(
        choose_terminal_type({"xterm-kitty", "", ""}, [](const std::string&) { return false; }),
        std::nullopt);
}

TEST(TerminalType, MessagesQuoteTheNameAndSayWhatToDo) {
    EXPECT_EQ(played_as_note("xterm-kitty", "xterm-256color"),
              "no terminfo entry for 'xterm-kitty'; played as 'xterm-256color'");
    // The name holds an escape and a bell byte, which a terminal would act on if they were printed
    // raw, so the message must spell them out as text.
    const std::string refusal = no_entry_refusal("x\x1b]0;owned\x07");
    EXPECT_EQ(refusal,
              "no terminfo entry for 'x\\x1B]0;owned\\x07' or any near it; try "
              "'TERM=xterm-256color vorn' or 'vorn --plain'");
    // A name of 500 characters has to be shortened, since the bound of 120 covers the whole note
    // with its fixed words.
    const std::string long_name(500, 'a');
    EXPECT_LT(played_as_note(long_name, "xterm").size(), 120u);
}

}  // namespace
}  // namespace vorn::host
