/*
 * Checks typed input in three parts: the rule that turns a finished line into an answer, the line
 * editor that echoes keys on a text screen, and the key queue that is polled. The editor tests go
 * through Typed, which places the cursor, starts the prompt and feeds the keys in order. Rows and
 * columns count from 1 but substr offsets from 0, so column 25 is offset 24.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/line_input.h"

namespace vorn::console {
namespace {

struct AnswerCase {
    const char* typed;
    const char* answer;
};

class AnswerRule : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerRule, TypedLineGivesAnswer) {
    EXPECT_EQ(answer_from_line(GetParam().typed), GetParam().answer);
}

// Leading blanks go but trailing ones stay, so "n " keeps its blank. A comma ends an unquoted
// answer. A quote matters only as the first character after the blanks; text after the closing
// quote is dropped, and without one the rest of the line is taken.
INSTANTIATE_TEST_SUITE_P(
    LineInput, AnswerRule,
    testing::Values(AnswerCase{"", ""}, AnswerCase{"   ", ""}, AnswerCase{"\t\n ", ""},
                    AnswerCase{"\" \"", " "}, AnswerCase{"\" ", " "}, AnswerCase{"\"N\"abc", "N"},
                    AnswerCase{"\"N", "N"}, AnswerCase{"n ", "n "}, AnswerCase{" Y", "Y"},
                    AnswerCase{"Y, and more", "Y"}, AnswerCase{"Y,N", "Y"},
                    AnswerCase{"a\"b\"", "a\"b\""}, AnswerCase{"\"a,b\",c", "a,b"},
                    AnswerCase{",", ""}, AnswerCase{"\"\"", ""},
                    AnswerCase{"OPEN DOOR", "OPEN DOOR"}, AnswerCase{" \t\"x", "x"}));

// Types `keys` at a prompt on a fresh screen.
struct Typed {
    TextScreen screen;
    LineInput input;
    // Holds the result of the last feed only, so the key that ends the line must come last.
    bool finished = false;

    Typed(int row, int column, std::string_view prompt, const std::vector<Key>& keys) {
        screen.locate(row, column);
        input.start(screen, prompt);
        for (const Key& key : keys)
            finished = input.feed(screen, key);
    }
};

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Key> enter = {{keys::enter, 28}};

// The prompt's 21 characters fill columns 25 to 45 and the added "? " columns 46 and 47, so the
// echo starts at 48.
TEST(LineInput, PromptQuestionMarkAndEchoPlacement) {
    Typed t(10, 25, "Would You Like Color?", keys_of("Yes"));
    EXPECT_EQ(t.screen.row_text(10).substr(24, 26), "Would You Like Color?? Yes");
    EXPECT_EQ(t.screen.cell(10, 48).character, 'Y');
    EXPECT_TRUE(t.screen.cursor_shown());
    EXPECT_EQ(t.screen.cursor_column(), 51);
}

TEST(LineInput, EnterHidesCursorAndEndsTheLine) {
    Typed t(10, 25, "Would You Like Color?", keys_of("Y") + enter);
    EXPECT_TRUE(t.finished);
    EXPECT_FALSE(t.screen.cursor_shown());
    EXPECT_EQ(t.screen.cursor_row(), 11);
    EXPECT_EQ(t.screen.cursor_column(), 1);
    EXPECT_EQ(t.input.answer(), "Y");
}

TEST(LineInput, BackspaceAndLeftArrowRemoveOne) {
    for (Key rub : {Key{keys::backspace, 14}, Key{0, keys::scan_left}}) {
        Typed t(5, 1, "", keys_of("Yx") + std::vector<Key>{rub});
        EXPECT_EQ(t.input.line(), "Y");
        EXPECT_EQ(t.screen.row_text(5).substr(0, 4), "? Y ");
        EXPECT_EQ(t.screen.cursor_column(), 4);
    }
}

TEST(LineInput, BackspaceOnEmptyLineDoesNothing) {
    Typed t(5, 1, "Q", std::vector<Key>{{keys::backspace, 14}});
    EXPECT_EQ(t.screen.row_text(5).substr(0, 3), "Q? ");
    EXPECT_EQ(t.screen.cursor_column(), 4);
}

TEST(LineInput, EscapeClearsTheLine) {
    Typed t(5, 1, "Go", keys_of("abc") + std::vector<Key>{{keys::escape, 1}});
    EXPECT_EQ(t.input.line(), "");
    EXPECT_EQ(t.screen.row_text(5).substr(0, 8), "Go?     ");
    EXPECT_EQ(t.screen.cursor_column(), 5);
}

// A line holds 255 characters. The b is dropped, so the backspace removes the last a and c takes
// its place.
TEST(LineInput, FullLineIgnoresFurtherCharacters) {
    Typed t(1, 1, "",
            keys_of(std::string(255, 'a') + "b") + std::vector<Key>{{keys::backspace, 14}} +
                keys_of("c"));
    EXPECT_EQ(t.input.line(), std::string(254, 'a') + "c");
    Typed full(1, 1, "", keys_of(std::string(256, 'a')) + enter);
    EXPECT_EQ(full.input.answer(), std::string(255, 'a'));
}

TEST(LineInput, KeysWithoutCharacterOtherThanLeftAreIgnored) {
    Typed t(1, 1, "", keys_of("a") + std::vector<Key>{{0, 72}, {0, 59}});
    EXPECT_EQ(t.input.line(), "a");
}

// Columns 70 to 80 take 11 characters; the other 7 and the "? " continue on row 2.
TEST(LineInput, PromptIgnoresLineFitAndRunsOn) {
    Typed t(1, 70, "a long prompt here", {});
    EXPECT_EQ(t.screen.row_text(1).substr(69, 11), "a long prom");
    EXPECT_EQ(t.screen.row_text(2).substr(0, 9), "pt here? ");
}

TEST(PollKey, ReturnsEachKeyOnceThenEmpty) {
    KeyQueue queue;
    EXPECT_EQ(poll_key(queue), "");
    queue.push({'s', 31});
    queue.push({0, keys::scan_left});
    EXPECT_EQ(poll_key(queue), "s");
    // A key without a character gives two bytes, zero and its scan code. The list form keeps the
    // zero, which would end a C string.
    EXPECT_EQ(poll_key(queue), std::string({'\0', '\x4b'}));
    EXPECT_EQ(poll_key(queue), "");
}

TEST(KeyQueue, IsBoundedAndKeepsOrder) {
    KeyQueue queue;
    for (std::size_t i = 0; i < KeyQueue::capacity; ++i)
        ASSERT_TRUE(queue.push({static_cast<std::uint8_t>(i % 256), 0}));
    EXPECT_FALSE(queue.push({'x', 0}));
    EXPECT_EQ(queue.pop()->code, 0);
    EXPECT_EQ(queue.pop()->code, 1);
}

}  // namespace
}  // namespace vorn::console
