// Keeping a game between runs: the state folder, the kept record, and the launch that offers to
// go on with it, played through plain mode on virtual time.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/keeping/continue_question.h"
#include "app/keeping/kept_folder.h"
#include "app/launch/launch.h"
#include "host/plain/plain_host.h"
#include "memory_plain_io.h"
#include "tests/temp_dir.h"
#include "tests/text_file.h"

namespace vorn::app {
namespace {

namespace fs = std::filesystem;
using testing_support::read_text;
using testing_support::TempDir;
using testing_support::write_text;

// Keeps the nine permission bits and drops the file type. The struct starts zeroed, so a path that
// does not exist reads as 0 and fails a comparison with 0700 or 0600.
unsigned mode_of(const fs::path& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

// Answers to the three questions before the map, and steps to the hut's cell without its last.
const std::vector<std::string> to_the_map = {"N", "N", "n"};
// Seven steps east and six south end at 10, 9. The hut is one more step south, which a continued
// game can then take.
const std::vector<std::string> near_the_hut = {"N", "N", "n", "eeeeeee", "ssssss"};

// Written to stderr when the script runs out before the game ends. A test that compares the whole
// of err with this line also proves that nothing was said about keeping.
const std::string input_ended = "vorn: the input ended before the game did\n";

struct ProgramRun {
    int status = 0;
    std::string out;
    std::string err;
    std::vector<std::string> asked;
};

// Every test has a home and a state folder of its own.
class Keeping : public testing::Test {
  protected:
    // Both folders must point into the temporary home before any launch, or a test would work on
    // the real user's record. An inherited VORN_SAVE is cleared because its value can turn keeping
    // off.
    void SetUp() override {
        setenv("HOME", home_.path().c_str(), 1);
        setenv("XDG_STATE_HOME", (home_ / "state").c_str(), 1);
        unsetenv("VORN_SAVE");
    }

    fs::path folder() const { return home_ / "state" / "vorn"; }
    fs::path record() const { return folder() / "game.keys"; }

    // Plays in plain mode on virtual time: `lines` typed, `answer` given to the question about a
    // kept game.
    ProgramRun play(const std::vector<std::string>& lines, Options options = {},
                std::optional<bool> answer = std::nullopt, bool person = true) const {
        // The lambdas below hold references to this and to `lines`. That works because launch runs
        // and returns inside this call.
        ProgramRun run;
        options.plain = true;
        Program program{"vorn", Frontend::terminal, {}, {}, person};
        // With no answer given, being asked throws, so a question the test did not expect cannot
        // pass for a yes or a no.
        program.ask = [&run, answer](const std::string& question, host::Mute&) {
            run.asked.push_back(question);
            if (!answer) throw std::logic_error("asked without an answer");
            return *answer;
        };
        // Virtual time and a fixed clock start keep the game's run independent of the real clock
        // and of how fast the test runs.
        program.open_base = [&run, &lines](host::Mute&) -> std::unique_ptr<host::Host> {
            host::PlainSettings settings;
            settings.virtual_time = true;
            settings.clock_start = 43200;
            return std::make_unique<host::PlainHost>(
                std::make_unique<host::MemoryPlainIo>(lines, run.out), settings);
        };
        // The capture covers the launch alone and has to be collected before the next play, as
        // googletest allows one stderr capture at a time.
        testing::internal::CaptureStderr();
        run.status = launch(options, program);
        run.err = testing::internal::GetCapturedStderr();
        return run;
    }

    const TempDir home_{"vorn-keeping"};
};

// The first run ends for want of input, which leaves the record in place. The second replays it,
// takes the last step and reaches the game's own end, which removes it.
TEST_F(Keeping, AGameLeftIsOfferedAndGoesOnWhereItWasToItsEnd) {
    const ProgramRun left = play(near_the_hut);
    EXPECT_EQ(left.status, host::PlainHost::status_input_ended);
    EXPECT_TRUE(left.asked.empty());
    EXPECT_EQ(mode_of(folder()), 0700u);
    EXPECT_EQ(mode_of(record()), 0600u);

    const ProgramRun continued = play({"s", ""}, {}, true);
    // An assertion that stops the test, since asked[0] is read next and would be out of range if
    // nothing was asked.
    ASSERT_EQ(continued.asked.size(), 1u);
    // Matching starts at the comma because the words before it give the time the record was
    // written, which differs from run to run.
    EXPECT_NE(continued.asked[0].find(", in the desert. Continue? [Y/n] "), std::string::npos)
        << continued.asked[0];
    // The first thing shown is the map as it was left, whole.
    const std::string map =
        " D D D D D D D D D D\n D D D D D D D D D D\n D D D D D D D D D D\n"
        " D D D D D D D D D D\n D D D D $ D D D D D\n D D E D D D D D D D\n"
        " D D D D D D D D D D\n D D D D D D D D D D\n D D D D D D D D D *\n"
        " D D D D D D D D D D\nYour In A Desert.\nyou are at     10            9\n"
        "Where do you want to go, Sir? (N,S,E,W,F,Q)\n"
        "(N)orth,(S)outh,(E)ast,(W)est,(F)ight,(B)oss,(Q)uit.\n";
    // Comparing from the first character shows that no replayed question or earlier map came out
    // before this one. The star in the tenth column of the ninth row agrees with "10 9" in the
    // text.
    EXPECT_EQ(continued.out.substr(0, map.size()), map);
    EXPECT_NE(continued.out.find("See Ya. Hope You Injoyed The Vorn."), std::string::npos);
    EXPECT_EQ(continued.status, 0);
    // A game that came to its own end leaves nothing to go on with.
    EXPECT_FALSE(fs::exists(record()));
    // No answer is passed here, so an offer would throw as well as show in `asked`.
    EXPECT_TRUE(play(to_the_map).asked.empty());
}

// Follows the records through three launches: the first moves to game.keys.1 when the second game
// starts, and the second takes its place there when the third starts.
TEST_F(Keeping, ANewGameKeepsTheOldRecordAsGameKeys1UntilTheNextNewGame) {
    play(near_the_hut);
    const std::string first = read_text(record());
    const ProgramRun fresh = play(to_the_map, {}, false);
    ASSERT_EQ(fresh.asked.size(), 1u);
    EXPECT_NE(fresh.out.find("Would You Like Color??"), std::string::npos);
    EXPECT_EQ(read_text(folder() / "game.keys.1"), first);
    EXPECT_NE(read_text(record()), first);

    Options afresh;
    afresh.kept = KeptChoice::afresh;
    // Read before the next play, which moves this record away and starts another.
    const std::string second = read_text(record());
    EXPECT_TRUE(play(to_the_map, afresh).asked.empty());
    EXPECT_EQ(read_text(folder() / "game.keys.1"), second);

    Options go_on;
    go_on.kept = KeptChoice::go_on;
    // Going on replays the three opening answers, so the typed "q" meets the map's prompt and not
    // the colour question.
    const ProgramRun continued = play({"q"}, go_on);
    EXPECT_TRUE(continued.asked.empty());
    EXPECT_EQ(continued.out.find("Would You Like Color??"), std::string::npos);
    EXPECT_NE(continued.out.find("Are You Sure You Want To Quit."), std::string::npos);
}

TEST_F(Keeping, ARecordCutOffMidLineGoesOnFromItsLastWholeEvent) {
    play(near_the_hut);
    // Killed while writing a step north: the cut line is no part of the record.
    const std::string whole = read_text(record());
    // There is no newline after "key 0.4", and that is what marks the line as unfinished.
    write_text(record(), whole + "key 0.4");
    const ProgramRun continued = play({""}, {}, true);
    ASSERT_EQ(continued.asked.size(), 1u);
    // Both searches give the same position when the first place reported is already 10, 9, so the
    // cut step north moved nobody.
    EXPECT_EQ(continued.out.find("you are at     10            9"),
              continued.out.find("you are at"))
        << continued.out;
    // What is written on comes after the last whole line.
    const std::string now = read_text(record());
    // The old lines stay byte for byte, and the fragment was removed rather than completed with a
    // newline.
    EXPECT_EQ(now.substr(0, whole.size()), whole);
    EXPECT_EQ(now.find("key 0.4\n"), std::string::npos) << now;
}

TEST_F(Keeping, ARecordThatDoesNotFitIsSetAsideWithOneLineAndANewGameBegins) {
    // The second case holds an unknown escape, \q, and the third a raw terminal sequence that
    // would set the window title.
    const std::string cases[] = {
        "# from another version\nclock 1\nkey 0 N\\r\nclock 2\nkey 0 N\\r\n",
        "clock 1\nkey 0 N\\r\nkey 0 \\q\n",
        "clock 1\nkey 0 N\\r\n\x1b]2;owned\x07\n",
    };
    for (const std::string& text : cases) {
        // The cases share one folder, so each record set aside replaces the game.keys.bad of the
        // case before.
        fs::create_directories(folder());
        write_text(record(), text);
        const ProgramRun run = play(to_the_map);
        EXPECT_TRUE(run.asked.empty()) << text;
        EXPECT_EQ(read_text(folder() / "game.keys.bad"), text);
        EXPECT_NE(run.out.find("Would You Like Color??"), std::string::npos) << text;
        // One line, and no byte of the record in it that a terminal would act on.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - input_ended.size()), input_ended);
        EXPECT_NE(run.err.find("is set aside as game.keys.bad"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
        EXPECT_TRUE(fs::exists(record()));
    }
}

// The first record holds no key at all, and the second quits with "q" and "y" after the three
// opening answers. Neither leaves a game to go on with, so neither is asked about or kept as
// game.keys.1.
TEST_F(Keeping, NothingIsOfferedForARecordOfTheTitleAloneOrOfAGameThatEnded) {
    fs::create_directories(folder());
    const std::string cases[] = {
        "# the title only\nclock 43200.5\n",
        "clock 1\nkey 0 N\\r\nkey 0 N\\r\nkey 0 n\\r\nkey 0 q\nkey 0 y\\r\n",
    };
    for (const std::string& text : cases) {
        write_text(record(), text);
        const ProgramRun run = play(to_the_map);
        EXPECT_TRUE(run.asked.empty()) << text;
        EXPECT_FALSE(fs::exists(folder() / "game.keys.1")) << text;
        EXPECT_EQ(run.err, input_ended);
    }
}

TEST_F(Keeping, NoSaveAndKeysThatNoPersonTypesWriteNothing) {
    Options no_save;
    no_save.save = false;
    EXPECT_EQ(play(to_the_map, no_save).status, host::PlainHost::status_input_ended);
    // Set for this one run and removed again, so that the last run is left unkept by its `person`
    // flag alone.
    setenv("VORN_SAVE", "0", 1);
    play(to_the_map);
    unsetenv("VORN_SAVE");
    play(to_the_map, {}, std::nullopt, false);
    // Checked once after the three runs, and on the parent folder, so a run that made an empty
    // folder would fail too.
    EXPECT_FALSE(fs::exists(home_ / "state")) << "the state folder was made";
}

TEST_F(Keeping, AnotherProgramKeepingItsGameLeavesThisOneUnkeptAndSilent) {
    play(near_the_hut);
    const std::string first = read_text(record());
    // Stands for the other program: the folder stays held for as long as this object lives, which
    // is to the end of the test.
    const auto other = KeptFolder::open();
    ASSERT_TRUE(other);
    const ProgramRun second = play(to_the_map);
    EXPECT_TRUE(second.asked.empty());
    EXPECT_EQ(second.err, input_ended);
    EXPECT_EQ(read_text(record()), first);
    // The launch in between has not released the other holder's claim, so a further open still
    // fails.
    EXPECT_FALSE(KeptFolder::open());
}

TEST_F(Keeping, AStateFolderThatCannotBeHadLeavesTheGameUnkept) {
    // A plain file at this path makes it impossible to create the vorn folder below it.
    write_text(home_ / "state", "a file where the folder would be");
    const ProgramRun run = play(to_the_map);
    EXPECT_EQ(run.status, host::PlainHost::status_input_ended);
    EXPECT_EQ(run.err, input_ended);
    EXPECT_NE(run.out.find("(Q)uit."), std::string::npos);
}

TEST_F(Keeping, ARecordThatCannotBeWrittenOnIsGivenUpWithOneLineAndTheGameGoesOn) {
    // Files may not grow past 200 bytes (enough for what stderr gets): the record runs out of
    // room among the map's keys.
    std::vector<std::string> lines = to_the_map;
    // Each round asks to quit and then declines, so the game stays at the map while the record
    // grows.
    for (int i = 0; i < 20; ++i)
        lines.insert(lines.end(), {"q", "N"});
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit before = limit;
    limit.rlim_cur = 200;
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with "File too large" instead.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    const ProgramRun run = play(lines);
    // The limit holds for the whole process, so it is lifted before anything else is written. Only
    // the soft limit was lowered, which is why it can be raised again.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(run.status, host::PlainHost::status_input_ended);
    std::size_t asked_to_quit = 0;
    for (std::size_t at = 0; (at = run.out.find("Want To Quit.", at)) != std::string::npos; ++at)
        ++asked_to_quit;
    EXPECT_EQ(asked_to_quit, 20u);
    // One notice, although many more keys follow the failed write: after the first failure the
    // record is not tried again.
    EXPECT_EQ(run.err, "vorn: cannot keep this game in " + record().string() +
                           ": File too large\n" + input_ended);
}

TEST(ContinueQuestion, SaysWhenAndWhere) {
    // Noon on 10 June 2026, local time.
    tm noon{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 5 mean June 2026. A tm_isdst of -1
    // leaves summer time to mktime.
    noon.tm_year = 126;
    noon.tm_mon = 5;
    noon.tm_mday = 10;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const std::time_t now = mktime(&noon);
    const auto hours_before = [now](int hours) { return now - hours * 3600; };
    // The day is judged by the calendar and not by elapsed hours: 14 hours before noon is 22:00
    // yesterday. Nine days back gives a date without a year, and 200 days back falls in 2025, so
    // the year is added.
    const struct {
        std::time_t written;
        game::Place place;
        const char* want;
    } cases[] = {
        {hours_before(2), game::Place::castle,
         "You left a game today at 10:00, in the castle. Continue? [Y/n] "},
        {hours_before(14), game::Place::start,
         "You left a game yesterday at 22:00, at the start. Continue? [Y/n] "},
        {hours_before(24 * 9), game::Place::desert,
         "You left a game on 1 June at 12:00, in the desert. Continue? [Y/n] "},
        {hours_before(24 * 200), game::Place::hut,
         "You left a game on 22 November 2025 at 12:00, in the hut. Continue? [Y/n] "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(continue_question(c.written, now, c.place), c.want);
}

// The answer has three states: true goes on, false starts afresh, and an empty optional means the
// key settled nothing. Esc and "q" belong to the last group, so neither counts as a no.
TEST(ContinueQuestion, EnterAndYGoOnNStartsAfreshAnyOtherKeyIsNoAnswer) {
    for (const std::uint8_t key : {std::uint8_t{13}, std::uint8_t{'y'}, std::uint8_t{'Y'}})
        EXPECT_EQ(continue_answer(key), true) << int{key};
    for (const std::uint8_t key : {std::uint8_t{'n'}, std::uint8_t{'N'}})
        EXPECT_EQ(continue_answer(key), false) << int{key};
    for (const std::uint8_t key : {std::uint8_t{27}, std::uint8_t{' '}, std::uint8_t{'q'},
                                   std::uint8_t{0}, std::uint8_t{'j'}})
        EXPECT_EQ(continue_answer(key), std::nullopt) << int{key};
}

}  // namespace
}  // namespace vorn::app
