/*
 * Checks how music strings and single tones become sound entries, each a divisor with its sounding
 * and silent ticks. Every test plays through its own VirtualSound, so settings, text variables and
 * queued entries start fresh, and compares what was taken with exact numbers. Tables cover valid
 * strings, fatal strings and tones. The remaining tests cover state that outlives one string:
 * settings, text variables, nesting and the place an error reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "tests/virtual_sound.h"

namespace vorn::sound {

// Stays outside the unnamed namespace, beside SoundEntry's own namespace members, so that the test
// library finds it by argument lookup and failures show numbers instead of raw bytes.
void PrintTo(const SoundEntry& e, std::ostream* os) {
    *os << "{" << e.divisor << ", " << e.on_ticks << ", " << e.off_ticks << "}";
}

namespace {

using Entries = std::vector<SoundEntry>;

// With the start settings a quarter note is 291 fast ticks: 255 sounding, 36 silent.
constexpr SoundEntry quarter(std::uint16_t divisor) {
    return {divisor, 255, 36};
}

struct StringCase {
    std::string text;
    Entries entries;
};

// PrintToString escapes control characters, so tabs and line ends in a case stay readable in test
// output.
void PrintTo(const StringCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class MusicString : public testing::TestWithParam<StringCase> {};

TEST_P(MusicString, QueuesEntries) {
    VirtualSound sound;
    EXPECT_EQ(sound.play(GetParam().text), GetParam().entries) << GetParam().text;
}

// Tick counts round down at each step. At T150 a whole note is 932 ticks, so L64 gives 14, split 7
// and 7 by staccato. Normal articulation leaves an eighth silent: 291 / 8 is 36, and the other 255
// sound. Each dot adds half of the previous addition, so C.. is 291 + 145 + 72 = 508, split 445
// and 63. Staccato gives the odd tick to the sound, 146 and 145; legato has no silence.
INSTANTIATE_TEST_SUITE_P(
    MusicPlayer, MusicString,
    testing::Values(StringCase{"t150l64mso4bgec<afl16d",
                               {{602, 7, 7},
                                {753, 7, 7},
                                {903, 7, 7},
                                {1129, 7, 7},
                                {1355, 7, 7},
                                {1694, 7, 7},
                                {2008, 29, 29}}},
                    StringCase{"t200l64mlo4c#<ba#ag#ggf#fed#dc#",
                               {{1063, 10, 0},
                                {1205, 10, 0},
                                {1277, 10, 0},
                                {1355, 10, 0},
                                {1427, 10, 0},
                                {1506, 10, 0},
                                {1506, 10, 0},
                                {1595, 10, 0},
                                {1694, 10, 0},
                                {1807, 10, 0},
                                {1903, 10, 0},
                                {2008, 10, 0},
                                {2127, 10, 0}}},
                    // Accidentals, either case; D- is C#.
                    StringCase{"C c# C+ D- e- G-",
                               {quarter(1129), quarter(1063), quarter(1063), quarter(1063),
                                quarter(951), quarter(797)}},
                    // Lengths and dots, blanks between them.
                    StringCase{"C64 C1 C 16 . C..",
                               {{1129, 16, 2}, {1129, 1020, 145}, {1129, 95, 13}, {1129, 445, 63}}},
                    // Rests: P, P with a length, N0; N1 and N84 are the table's ends.
                    StringCase{
                        "P P8 N0 N1 N84",
                        {quarter(36), {36, 127, 18}, quarter(36), quarter(18078), quarter(150)}},
                    // Octave moves stop at 0 and 6; N leaves the octave alone.
                    StringCase{"O6>C O0<C N13 C",
                               {quarter(282), quarter(18078), quarter(9039), quarter(18078)}},
                    StringCase{"T32 L1 C T255 L1 C", {{1129, 3823, 546}, {1129, 480, 68}}},
                    // Articulations; the M letter follows without a blank.
                    StringCase{"ms c ml c mn c", {{1129, 146, 145}, {1129, 291, 0}, quarter(1129)}},
                    StringCase{"MB c", {quarter(1129)}}, StringCase{" , ;\t\n", {}}));

TEST(MusicPlayer, SettingsCarryOverToLaterStrings) {
    VirtualSound sound;
    sound.play("t150l64mso4bgec<afl16d");
    // The string leaves tempo 150, a whole note of 932 ticks, length 16 and octave 3, since its <
    // stepped down from 4. The next plain c therefore sounds an octave below the default, for 29 +
    // 29 ticks.
    EXPECT_EQ(sound.music.settings(),
              (MusicSettings{150, 932, 16, 3, Articulation::staccato, PlayMode::foreground}));
    sound.taken.clear();
    EXPECT_EQ(sound.play("c"), (Entries{{2259, 29, 29}}));
}

TEST(MusicPlayer, XPlaysATextVariableInPlace) {
    VirtualSound sound;
    TextVariables& variables = sound.music.variables();
    // assign returns a 5-byte reference, a type byte of 3 and four more bytes, which is spliced
    // into the string after X. Playing outer gives c, then d from inner, then e, and f follows
    // from the calling string.
    const std::string inner = variables.assign("inner", "d");
    const std::string outer = variables.assign("outer", "c X" + inner + " e");
    EXPECT_EQ(inner.size(), 5u);
    EXPECT_EQ(inner[0], 3);
    EXPECT_EQ(sound.play("x" + outer + "f"),
              (Entries{quarter(1129), quarter(1004), quarter(903), quarter(847)}));
    // A variable set again plays its new text through the same reference.
    EXPECT_EQ(variables.assign("inner", "g"), inner);
    sound.taken.clear();
    EXPECT_EQ(sound.play("x" + inner), (Entries{quarter(753)}));
}

class BadMusicString : public testing::TestWithParam<std::string> {};

// The leading a and b are queued before the bad part is reached, so a fatal error must not take
// them back.
TEST_P(BadMusicString, IsFatalAndKeepsWhatWasQueued) {
    VirtualSound sound;
    sound.music.variables().assign("known", "c");
    EXPECT_THROW(sound.music.play("ab" + GetParam(), sound.wait), FatalError) << GetParam();
    EXPECT_EQ(sound.drain(), (Entries{quarter(677), quarter(602)}));
}

// Builds a variable reference by hand: the type, then the number with its low byte first.
// reference(3, 1) is the bytes 3, 1, 0, 0, 0.
std::string reference(std::uint8_t type, std::uint32_t number) {
    std::string bytes(1, static_cast<char>(type));
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(number >> (8 * i));
    return bytes;
}

// Numbers sit just outside their ranges, such as T31 and T256 around 32 to 255, or are absent. The
// explicit length 5 keeps the zero bytes of a reference that is one byte short. The last two have
// a wrong type byte and a number that no variable holds, as only one was assigned.
INSTANTIATE_TEST_SUITE_P(MusicPlayer, BadMusicString,
                         testing::Values("E#", "B+", "c-", "F-", "T31", "T256", "T", "L0", "L65",
                                         "L", "L70000", "C0", "C65", "O7", "O", "N85", "N", "M S",
                                         "M", "MX", "H", "?", "\r", "=", "x",
                                         std::string("x\x03\0\0\0", 5), "x" + reference(2, 0),
                                         "x" + reference(3, 1)));

TEST(MusicPlayer, SelfReferenceStopsAtTheNestingLimit) {
    VirtualSound sound;
    TextVariables& variables = sound.music.variables();
    // The variable must exist before its text can contain its own reference, hence the empty first
    // assignment. Each level queues its c before going deeper, so the number of entries equals the
    // number of levels played.
    const std::string self = variables.assign("self", "");
    variables.assign("self", "c x" + self);
    EXPECT_THROW(sound.music.play("x" + self, sound.wait), FatalError);
    EXPECT_EQ(sound.drain().size(), static_cast<std::size_t>(MusicPlayer::max_nesting));
}

TEST(MusicPlayer, ErrorNamesTheCallersPlace) {
    VirtualSound sound;
    // The play call must stay exactly two lines below this one.
    const int line = __LINE__ + 2;
    try {
        sound.music.play("l0", sound.wait);
        FAIL();
    } catch (const FatalError& error) {
        EXPECT_EQ(error.where().line(), static_cast<unsigned>(line));
        EXPECT_NE(error.report().find("error 5"), std::string::npos);
    }
}

struct ToneCase {
    std::int16_t frequency;
    double duration;
    Entries entries;
};

void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << "tone(" << c.frequency << ", " << c.duration << ")";
}

class Tone : public testing::TestWithParam<ToneCase> {};

TEST_P(Tone, QueuesOneEntryOrNone) {
    VirtualSound sound;
    sound.music.tone(GetParam().frequency, GetParam().duration, sound.wait);
    sound.step();
    Entries entries;
    for (const auto& taken : sound.taken)
        entries.push_back(taken.entry);
    EXPECT_EQ(entries, GetParam().entries);
}

// A duration of 1 is 32 ticks. Fractions do not shorten a tone to nothing: 0.9 is 28.8 ticks and
// gives 29, and 0.01 still gives 1. The longest duration, 67108864, makes 2147483648 ticks, which
// needs the unsigned type. Duration 0 queues nothing, even with a frequency of -1.
INSTANTIATE_TEST_SUITE_P(MusicPlayer, Tone,
                         testing::Values(ToneCase{37, 1, {{32248, 32, 0}}},
                                         ToneCase{910, 0.9, {{1311, 29, 0}}},
                                         ToneCase{1000, 0.01, {{1193, 1, 0}}},
                                         ToneCase{32767, 1, {{36, 32, 0}}},
                                         ToneCase{440, 67108864, {{2711, 2147483648u, 0}}},
                                         ToneCase{440, 0, {}}, ToneCase{-1, 0, {}}));

// The limits lie right beside accepted values: 37 is the lowest frequency and 67108864 the longest
// duration. An idle generator shows that the call failed before queuing anything.
TEST(MusicPlayer, ToneArgumentsOutOfRangeAreFatal) {
    for (const auto& [frequency, duration] : std::vector<std::pair<std::int16_t, double>>{
             {36, 1}, {-440, 1}, {440, -0.01}, {440, 67108864.5}, {36, -1}}) {
        VirtualSound sound;
        EXPECT_THROW(sound.music.tone(frequency, duration, sound.wait), FatalError)
            << frequency << ", " << duration;
        EXPECT_TRUE(sound.music.generator().idle());
    }
}

}  // namespace
}  // namespace vorn::sound
