/*
 * Feeds terminal bytes one at a time to a KeyDecoder and checks the keys and the answers to
 * terminal queries that come out of them. Keys are appended to the caller's vector by feed and
 * timeout, while answers gather inside the decoder and are read from it afterwards. Bytes can end
 * in the middle of a sequence, so most checks call timeout last to settle what is still open. The
 * remaining tests cover the code page 437 glyphs in both directions and the table from PC colours
 * to terminal colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/cp437.h"
#include "host/terminal_cells/color_map.h"
#include "host/terminal_input/key_decoder.h"

namespace vorn::host {
namespace {

using console::Key;
using Keys = std::vector<Key>;

// Uses a new decoder for each call, so no state passes from one case to the next. Without the
// closing timeout a final Esc would stay pending and be absent from the result.
Keys decode(std::string_view bytes, bool then_timeout = true) {
    KeyDecoder decoder;
    Keys out;
    for (char byte : bytes)
        decoder.feed(static_cast<std::uint8_t>(byte), out);
    if (then_timeout) decoder.timeout(out);
    return out;
}

// A key is a character code and a scan code. Typed characters carry scan code 0, and keys without
// a character, such as the arrows, carry code 0. The name becomes part of the test's name, so it
// may hold just letters, digits and underscores.
struct DecodeCase {
    const char* name;
    std::string bytes;
    Keys keys;
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, BytesBecomeKeys) {
    EXPECT_EQ(decode(GetParam().bytes), GetParam().keys);
}

// Some literals are split because a hex escape takes in every hex digit after it: "\xac" followed
// directly by "a" would be read as one number. The modifier in "\x1b[1;5D" is ignored, so it gives
// the same key as a plain left arrow. A control byte inside a sequence ends it and is then a key
// itself: "\x1b[12\x01" gives code 1 alone. A character is typed if code page 437 has it, as é
// does at 0x82, and dropped otherwise, as the euro sign is.
INSTANTIATE_TEST_SUITE_P(
    KeyDecoder, Decoding,
    testing::Values(
        DecodeCase{"letters", "aZ ", {{'a', 0}, {'Z', 0}, {' ', 0}}},
        DecodeCase{"cr_and_lf_are_enter", "\r\n", {{13, 28}, {13, 28}}},
        DecodeCase{"bs_and_del_are_backspace", "\x08\x7f", {{8, 14}, {8, 14}}},
        DecodeCase{"lone_escape", "\x1b", {{27, 1}}},
        DecodeCase{"escape_then_letter", "\x1bx", {{27, 1}, {'x', 0}}},
        DecodeCase{"double_escape", "\x1b\x1b", {{27, 1}, {27, 1}}},
        DecodeCase{"left_arrow", "\x1b[D", {{0, 75}}},
        DecodeCase{"left_arrow_application_mode", "\x1bOD", {{0, 75}}},
        DecodeCase{"arrows", "\x1b[A\x1b[B\x1b[C", {{0, 72}, {0, 80}, {0, 77}}},
        DecodeCase{"modified_arrow", "\x1b[1;5D", {{0, 75}}},
        DecodeCase{"home_end_delete", "\x1b[H\x1b[4~\x1b[3~", {{0, 71}, {0, 79}, {0, 83}}},
        DecodeCase{"function_keys", "\x1bOP\x1b[15~\x1b[24~", {{0, 59}, {0, 63}, {0, 134}}},
        DecodeCase{"linux_console_f1", "\x1b[[A", {{0, 59}}},
        DecodeCase{"keypad_enter", "\x1bOM", {{13, 28}}},
        DecodeCase{"unknown_sequence_dropped", "\x1b[99~x", {{'x', 0}}},
        DecodeCase{"paste_markers_dropped", "\x1b[200~hi\x1b[201~", {{'h', 0}, {'i', 0}}},
        DecodeCase{"broken_sequence_then_text", "\x1b[12\x01", {{1, 0}}},
        DecodeCase{"utf8_accent", "\xc3\xa9", {{0x82, 0}}},
        DecodeCase{"utf8_box_drawing", "\xe2\x94\x80", {{0xC4, 0}}},
        DecodeCase{"utf8_without_pc_code_dropped",
                   "\xe2\x82\xac"
                   "a",
                   {{'a', 0}}},
        DecodeCase{"overlong_utf8_dropped",
                   "\xc0\xaf"
                   "b",
                   {{'b', 0}}},
        DecodeCase{"truncated_utf8_then_ascii",
                   "\xc3"
                   "a",
                   {{'a', 0}}},
        DecodeCase{"control_pictures_not_typed_from_unicode", "\xe2\x98\xba", {}},
        DecodeCase{"tab_and_ctrl_letter", "\t\x01", {{9, 15}, {1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Esc is both a key and the first byte of longer sequences, so feed alone cannot decide. It
// reports nothing until timeout says that no more bytes came.
TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
    KeyDecoder decoder;
    Keys out;
    decoder.feed(0x1b, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decoder.pending());
    decoder.timeout(out);
    EXPECT_EQ(out, (Keys{{27, 1}}));
    EXPECT_FALSE(decoder.pending());
}

// A lone Esc is told from a sequence within a moment; once a sequence has begun, its next byte
// may come much later, as over a slow link, and the sequence is still whole.
TEST(KeyDecoder, ASequenceBegunWaitsLongerThanALoneEscape) {
    // The sixth case ends in Esc but gets the long wait, because that Esc lies inside a string and
    // may be the first half of its terminator. The last case is two bytes of a three-byte
    // character.
    const std::pair<std::string, std::chrono::milliseconds> cases[] = {
        {"\x1b", KeyDecoder::escape_wait},       {"\x1b[", KeyDecoder::sequence_wait},
        {"\x1b[1;5", KeyDecoder::sequence_wait}, {"\x1bO", KeyDecoder::sequence_wait},
        {"\x1b]11;", KeyDecoder::sequence_wait}, {"\x1bP>|x\x1b", KeyDecoder::sequence_wait},
        {"\xe2\x94", KeyDecoder::sequence_wait},
    };
    EXPECT_GT(KeyDecoder::sequence_wait, 10 * KeyDecoder::escape_wait);
    for (const auto& [bytes, wait] : cases) {
        KeyDecoder decoder;
        Keys out;
        for (char byte : bytes)
            decoder.feed(static_cast<std::uint8_t>(byte), out);
        EXPECT_TRUE(decoder.pending()) << bytes;
        // The wait follows from what is pending at that moment, so it has to be asked for after
        // the last byte is fed.
        EXPECT_EQ(decoder.wait(), wait) << bytes;
    }
}

TEST(KeyDecoder, OverlongSequenceIsDroppedAndBounded) {
    KeyDecoder decoder;
    Keys out;
    // The thousand digits go far past what a sequence may hold, so the decoder has to give up
    // before it sees the closing "~".
    for (char byte : "\x1b[" + std::string(1000, '1') + "~z")
        decoder.feed(static_cast<std::uint8_t>(byte), out);
    // The sequence is given up at its bound; what follows is plain typing, never an Esc.
    EXPECT_FALSE(decoder.pending());
    ASSERT_FALSE(out.empty());
    // Only the last key is fixed. How many digits come out as typing before it depends on the
    // bound.
    EXPECT_EQ(out.back(), (Key{'z', 0}));
    for (const Key& key : out)
        EXPECT_NE(key.code, 27);
}

// The answers are compared as a whole, so a field that a case does not set must still have its
// default value. An empty `{}` therefore means that nothing in the bytes was accepted as an
// answer.
struct AnswerCase {
    const char* name;
    std::string bytes;
    TerminalAnswers answers;
    Keys keys;
};

class Answers : public testing::TestWithParam<AnswerCase> {};

// Answers are taken out of the key stream wherever they come, between keys too.
TEST_P(Answers, AreKeptAndNeverTyped) {
    KeyDecoder decoder;
    Keys out;
    for (char byte : GetParam().bytes)
        decoder.feed(static_cast<std::uint8_t>(byte), out);
    // Closes strings and sequences the case left open, which must add neither a key nor an answer.
    decoder.timeout(out);
    EXPECT_EQ(decoder.answers(), GetParam().answers);
    EXPECT_EQ(out, GetParam().keys);
}

// The expected state after one accepted device attributes answer. The field is 0 until such an
// answer has come.
TerminalAnswers attributes(bool sixel) {
    TerminalAnswers answers;
    answers.device_attributes = 1;
    answers.sixel = sixel;
    return answers;
}

// Takes the answers by value and returns the changed copy, so it can be wrapped around
// attributes() for a case that expects both.
TerminalAnswers with_cell(TerminalAnswers answers, PixelSize cell) {
    answers.cell = cell;
    return answers;
}

// The first number is the terminal's class and the rest are its features, among which 4 means
// sixel. A bare "\x1b[?4c" has 4 as its class and so does not offer sixel.
const std::string vt340_attributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";

// A kitty reply counts if it is OK and carries image number 31, so an error or a reply for image 7
// changes nothing. Sizes must be plain positive numbers that fit: a colon, a zero, a minus sign or
// 99999999999 leaves the cell size unset. Refused answers are still swallowed to their end, which
// the letter typed after them shows. A string past max_string is the exception: it is given up
// there, and its remaining bytes, even the closing BEL, arrive as keys.
INSTANTIATE_TEST_SUITE_P(
    KeyDecoder, Answers,
    testing::Values(
        AnswerCase{"vt340_offers_sixel", vt340_attributes, attributes(true), {}},
        AnswerCase{"vt220_without_sixel", "\x1b[?62;1;6;9;15;22c", attributes(false), {}},
        AnswerCase{"linux_console", "\x1b[?6c", attributes(false), {}},
        AnswerCase{"sixel_only_as_class_is_not_sixel", "\x1b[?4c", attributes(false), {}},
        AnswerCase{"kitty_ok",
                   "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c",
                   [] {
                       // Starts from attributes without sixel because the reply "?62;22" after the
                       // kitty string does not list 4.
                       auto a = attributes(false);
                       a.kitty_graphics = true;
                       return a;
                   }(),
                   {}},
        AnswerCase{"kitty_error", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\", {}, {}},
        AnswerCase{"kitty_ok_for_another_image", "\x1b_Gi=7;OK\x1b\\", {}, {}},
        AnswerCase{"cell_size", "\x1b[6;13;6t", with_cell({}, {6, 13}), {}},
        AnswerCase{"text_area",
                   "\x1b[4;325;480t",
                   [] {
                       // The terminal reports height before width, so "4;325;480" becomes a
                       // PixelSize of 480 by 325.
                       TerminalAnswers a;
                       a.text_area = PixelSize{480, 325};
                       return a;
                   }(),
                   {}},
        AnswerCase{"sixel_geometry_is_not_f4",
                   "\x1b[?2;0;480;325S",
                   [] {
                       // Unlike the text area, this reply gives the width first. The 0 before the
                       // size means success, and the next case has 3 there, so its size is not
                       // taken.
                       TerminalAnswers a;
                       a.sixel_limit = PixelSize{480, 325};
                       return a;
                   }(),
                   {}},
        AnswerCase{"sixel_geometry_refused", "\x1b[?2;3;0;0S", {}, {}},
        // The mode that leaves the cursor beside a sixel image, reported set or reset.
        AnswerCase{"sixel_cursor_mode_reset",
                   "\x1b[?8452;2$y",
                   [] {
                       // State 2 means the mode is reset, yet the field is true: it records that
                       // the terminal knows the mode, not that it is switched on.
                       TerminalAnswers a;
                       a.sixel_cursor_mode = true;
                       return a;
                   }(),
                   {}},
        AnswerCase{"sixel_cursor_mode_set_among_keys",
                   "a\x1b[?8452;1$yb",
                   [] {
                       // State 1, set, gives the same result as reset, and the letters on both
                       // sides of the report are typed in order.
                       TerminalAnswers a;
                       a.sixel_cursor_mode = true;
                       return a;
                   }(),
                   {{'a', 0}, {'b', 0}}},
        // Not known (state 0), another mode, no report, a state past 4, and a later answer
        // that takes back an earlier one.
        AnswerCase{"sixel_cursor_mode_not_known",
                   "\x1b[?8452;0$y\x1b[?2026;2$y\x1b[?8452;2y\x1b[?8452;5$y\x1b[?8452$y\x1b[?$y"
                   "\x1b[?8452;1$y\x1b[?8452;0$yq",
                   {},
                   {{'q', 0}}},
        AnswerCase{"secondary_attributes_ignored", "\x1b[>19;379;0c", {}, {}},
        AnswerCase{"keys_around_answers",
                   "a\x1b[6;16;8tb" + vt340_attributes + "c",
                   with_cell(attributes(true), {8, 16}),
                   {{'a', 0}, {'b', 0}, {'c', 0}}},
        AnswerCase{
            "a_later_answer_replaces", "\x1b[6;13;6t\x1b[6;26;12t", with_cell({}, {12, 26}), {}},
        AnswerCase{"garbage_size",
                   "\x1b[6;1:3;6t\x1b[6;0;8t\x1b[6;99999999999;8t\x1b[6;-5;8tq",
                   {},
                   {{'q', 0}}},
        AnswerCase{"garbage_attributes", "\x1b[?6;;4c\x1b[?4:1c\x1b[?;cq", {}, {{'q', 0}}},
        AnswerCase{"overlong_answer_dropped_whole",
                   "\x1b[?62" + std::string(200, ';') + "4cz",
                   {},
                   {{'z', 0}}},
        AnswerCase{
            "long_string_dropped", "\x1b_G" + std::string(4000, 'x') + "\x1b\\z", {}, {{'z', 0}}},
        // A string past its bound is given up, and what follows is keys again.
        AnswerCase{"string_over_its_bound",
                   "\x1b]" + std::string(KeyDecoder::max_string, 'x') + "yz\x07",
                   {},
                   {{'y', 0}, {'z', 0}, {7, 0}}},
        // What terminals answer to colour, title and version queries: at the map, between the
        // letters of an answer, ended by BEL, ST or the 8-bit ST raw or in UTF-8.
        AnswerCase{"osc_colour_at_the_map",
                   "\x1b]11;rgb:0000/0000/0000\x07"
                   "e",
                   {},
                   {{'e', 0}}},
        AnswerCase{"osc_between_the_letters_of_an_answer",
                   "Y\x1b]10;rgb:ffff/ffff/ffff\x1b\\es\r",
                   {},
                   {{'Y', 0}, {'e', 0}, {'s', 0}, {13, 28}}},
        AnswerCase{"osc_ended_by_8_bit_st", "\x1b]11;rgb:0/0/0\x9cq", {}, {{'q', 0}}},
        AnswerCase{"osc_ended_by_8_bit_st_in_utf8", "\x1b]11;rgb:0/0/0\xc2\x9cq", {}, {{'q', 0}}},
        // The last byte of a character in a title is no ST.
        AnswerCase{"osc_title_holding_9c_bytes", "\x1b]l\xe2\x9c\x9c b\x1b\\q", {}, {{'q', 0}}},
        AnswerCase{"dcs_version_at_the_map", "\x1bP>|XTerm(379)\x1b\\e", {}, {{'e', 0}}},
        AnswerCase{"dcs_capability", "\x1bP1+r626365=1b5b\x1b\\n", {}, {{'n', 0}}},
        AnswerCase{"sos_string", "\x1bXbse\x1b\\s", {}, {{'s', 0}}},
        AnswerCase{"pm_string", "\x1b^bse\x07w", {}, {{'w', 0}}},
        AnswerCase{"string_cancelled_by_can_and_sub",
                   "\x1b]11;rgb\x18q\x1bP>|x\x1ar",
                   {},
                   {{'q', 0}, {'r', 0}}},
        AnswerCase{"osc_is_never_the_kitty_reply", "\x1b]Gi=31;OK\x07", {}, {}},
        AnswerCase{"unfinished_osc_given_up", "\x1b]11;rgb:00", {}, {}},
        // 8-bit C1 introducers begin nothing, raw or in UTF-8; what follows them is typed.
        AnswerCase{"eight_bit_csi_ignored",
                   "\x9b"
                   "A\xc2\x9b"
                   "B",
                   {},
                   {{'A', 0}, {'B', 0}}},
        AnswerCase{"eight_bit_osc_and_dcs_ignored",
                   "\x9d"
                   "0\x90"
                   "1\xc2\x9d"
                   "2",
                   {},
                   {{'0', 0}, {'1', 0}, {'2', 0}}},
        AnswerCase{"string_broken_by_a_key", "\x1b_Gi=31;O\x1b[A", {}, {{0, 72}}},
        AnswerCase{"unfinished_string_given_up", "\x1b_Gi=31;OK", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An answer that comes after the query has given up is still no key, and still counts.
TEST(KeyDecoder, ASlowAnswerIsStillAnAnswer) {
    // The decoder has no notion of a query being over: an answer is recognised by its form alone,
    // whenever it arrives.
    KeyDecoder decoder;
    Keys out;
    for (char byte : std::string("n"))
        decoder.feed(static_cast<std::uint8_t>(byte), out);
    // Nothing is pending after "n", so this timeout adds no key and leaves the decoder ready for
    // the late answer.
    decoder.timeout(out);
    EXPECT_EQ(decoder.answers().device_attributes, 0);
    for (char byte : vt340_attributes + "\r")
        decoder.feed(static_cast<std::uint8_t>(byte), out);
    // Enter follows "n" directly, so no byte of the answer between them was typed.
    EXPECT_EQ(out, (Keys{{'n', 0}, {13, 28}}));
    EXPECT_TRUE(decoder.answers().sixel);
}

// Covers the 256 codes against both control ranges, 0x00 to 0x1F and 0x7F to 0x9F. Code 1, a
// control character in ASCII, has to become a smiling face, so that printing a screen cannot send
// the terminal a command.
TEST(Cp437, GlyphsAreNeverControlCharacters) {
    for (int code = 0; code < 256; ++code) {
        const char32_t glyph = cp437_glyph(static_cast<std::uint8_t>(code));
        EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << code;
    }
    EXPECT_EQ(cp437_glyph(1), U'\u263A');
    EXPECT_EQ(cp437_glyph(0xDB), U'\u2588');
    EXPECT_EQ(cp437_glyph('A'), U'A');
}

// The round trip begins at 0x80 because the pictures of the low control codes are not typed back:
// the decoder drops U+263A. It also shows that no two of the upper 128 codes share a glyph.
TEST(Cp437, TypedCharactersMapBack) {
    for (int code = 0x80; code < 256; ++code)
        EXPECT_EQ(cp437_code(cp437_glyph(static_cast<std::uint8_t>(code))), code);
    EXPECT_EQ(cp437_code(U'x'), 'x');
    EXPECT_EQ(cp437_code(U'\u20AC'), std::nullopt);
}

// A terminal with `colors` colours should show PC colour `pc` as `want`, an index and whether bold
// is needed to make it bright.
struct ColorCase {
    int colors;
    int pc;
    TerminalColor want;
};

class ColorMapping : public testing::TestWithParam<ColorCase> {};

// The table is chosen by the number of colours and indexed by the PC colour. Index and bold are
// compared apart, so a failure tells which of them is wrong.
TEST_P(ColorMapping, PcColorToTerminalColor) {
    const TerminalColor got =
        terminal_colors(GetParam().colors)[static_cast<std::size_t>(GetParam().pc)];
    EXPECT_EQ(got.index, GetParam().want.index);
    EXPECT_EQ(got.bold, GetParam().want.bold);
}

// PC and terminal numbering swap red and blue: PC 1 is blue and becomes 4, and PC 4 is red and
// becomes 1. With eight colours the bright half is the same index in bold, so 14, which is 6 + 8,
// gives bold 3. With sixteen, 12 is 4 + 8 and gives 1 + 8 = 9. A cube entry is 16 + 36r + 6g + b
// with levels 0 to 5, so PC 6 at 130 is r 3, g 1, b 0: brown, not dark yellow.
INSTANTIATE_TEST_SUITE_P(ColorMap, ColorMapping,
                         testing::Values(
                             // Eight colours: by name, bright through bold.
                             ColorCase{8, 1, {4, false}}, ColorCase{8, 4, {1, false}},
                             ColorCase{8, 6, {3, false}}, ColorCase{8, 14, {3, true}},
                             ColorCase{8, 9, {4, true}},
                             // Sixteen: by name, the bright half above 8.
                             ColorCase{16, 3, {6, false}}, ColorCase{16, 12, {9, false}},
                             ColorCase{16, 15, {15, false}},
                             // 256: the cube's nearest entries.
                             ColorCase{256, 0, {16, false}}, ColorCase{256, 15, {231, false}},
                             ColorCase{256, 1, {19, false}}, ColorCase{256, 14, {227, false}},
                             ColorCase{256, 6, {130, false}}));

}  // namespace
}  // namespace vorn::host
