// Recordings: the text format, and hosts that make them and play them back.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"
#include "host/recording/recording.h"
#include "host/recording/recording_file.h"
#include "host/recording/recording_host.h"
#include "host/recording/replay_host.h"
#include "tests/temp_dir.h"

namespace vorn::host {
namespace {

using console::Key;
using console::keys_of;
using Kind = RecordedEvent::Kind;

// A recording kept in memory; it fails, as a full disk does, once it holds `room` bytes.
struct MemoryOutput : RecordingOutput {
    std::string text;
    // npos is the largest size there is, so by default no write is refused.
    std::size_t room = std::string::npos;
    // A line that does not fit is refused whole and leaves the text as it was. An empty result
    // means success; otherwise it is the reason, which the recording host puts into its report.
    std::optional<std::string> write(std::string_view line) override {
        if (text.size() + line.size() > room) return "No space left on device";
        text += line;
        return std::nullopt;
    }
};

TEST(RecordingFormat, ReadsEveryKindOfLine) {
    const Recording recording = parse_recording(
        "# a comment\n"
        "\n"
        "clock 43203.18\n"
        "key 1.5 N\\r\n"
        "ahead 0 \\x20a b\\x20\r\n"
        "key 0.25 \\e\\b\\\\\\x82\\k4B\n",
        "game.keys");
    ASSERT_EQ(recording.events.size(), 4u);
    const RecordedEvent& clock = recording.events[0];
    EXPECT_EQ(clock.kind, Kind::clock);
    EXPECT_EQ(clock.seconds, 43203.18);
    EXPECT_EQ(clock.line, 3);
    EXPECT_EQ(recording.events[1].kind, Kind::key);
    EXPECT_EQ(recording.events[1].seconds, 1.5);
    // The \r here is the two-character escape in the text and stands for the Enter key, code 13.
    EXPECT_EQ(recording.events[1].keys, (std::vector<Key>{{'N', 0}, {13, 0}}));
    EXPECT_EQ(recording.events[2].kind, Kind::ahead);
    // Blanks at the ends are written as \x20, while the one in the middle stands plain. The real
    // carriage return before the newline belongs to the line's end and gives no key.
    EXPECT_EQ(recording.events[2].keys, keys_of(" a b "));
    // A key is a pair of codes. \k fills the second and leaves the first 0; the other escapes fill
    // the first.
    EXPECT_EQ(recording.events[3].keys,
              (std::vector<Key>{{27, 0}, {8, 0}, {'\\', 0}, {0x82, 0}, {0, 0x4B}}));
    EXPECT_EQ(recording.events[3].line, 6);
}

TEST(RecordingFormat, ALineThatDoesNotParseIsNamedWithItsPlace) {
    // The two limits differ at the day itself: a clock of 86400 is refused, while a key time is
    // refused only above it, as 86400.001 is.
    const std::pair<const char*, const char*> cases[] = {
        {"keys 0 N", "'keys' is not clock, key or ahead"},
        {"key 0", "no keys"},
        {"key 0 ", "no keys"},
        {"key -1 N", "'-1' is not a number of seconds"},
        {"key 1e3 N", "'1e3' is not a number of seconds"},
        {"key .5 N", "'.5' is not a number of seconds"},
        {"clock nan", "'nan' is not a number of seconds"},
        {"clock 86400", "a clock reading lies below 86400 seconds"},
        {"key 0 \\q", "unknown escape \\q"},
        {"key 0 \\x4", "\\x and \\k take two hex digits"},
        {"key 0 \\kZZ", "\\x and \\k take two hex digits"},
        {"key 0 ab\\", "a backslash at the end of the line"},
        {"key 0 \xC3\xA9", "a byte that is not printable ASCII; write it as \\xNN"},
        {"key 0 a\tb", "a byte that is not printable ASCII; write it as \\xNN"},
        // What a message quotes of the line never reaches a terminal as a control, nor is cut
        // short by a NUL.
        {"\x1b]2;PWNED\x07 1 N", "'\\x1B]2;PWNED\\x07' is not clock, key or ahead"},
        {"key \x1b[2J\x1b[41m N", "'\\x1B[2J\\x1B[41m' is not a number of seconds"},
        {"key 0 \\\x1b", "unknown escape \\\\x1B"},
        {"key 0 \\\xC3\xA9", "unknown escape \\\\xC3"},
        // Times the format holds: a clock below a day, keys at most a day into their wait.
        {"key 86400.001 N", "keys come at most 86400 seconds after their wait began"},
        {"key 1000000000000000000 N", "keys come at most 86400 seconds after their wait began"},
        {"clock 1000000000000000000", "a clock reading lies below 86400 seconds"},
    };
    for (const auto& [line, message] : cases) {
        try {
            // The bad line comes third, after a good line and a comment, so the place in the
            // message must count both.
            parse_recording(std::string("clock 1\n# two\n") + line + "\n", "bad.keys");
            // Reached only when nothing was thrown; without it a line wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << line << " was read";
        } catch (const RecordingError& error) {
            EXPECT_EQ(error.what(), std::string("bad.keys:3: ") + message) << line;
        }
    }
}

TEST(RecordingFormat, BoundsOfALineAndOfTheWhole) {
    // Gives the message of the refusal, or "read" when the text was accepted, so that both
    // outcomes can be compared as strings.
    const auto refusal = [](const std::string& text) -> std::string {
        try {
            parse_recording(text, "big.keys");
        } catch (const RecordingError& error) {
            return error.what();
        }
        return "read";
    };
    // Exactly the allowed number of keys. Written as \xNN, 4096 keys take 16384 bytes, which
    // leaves 64 of the 16448 for the word and the time.
    const std::string keys_line = "ahead 0 " + std::string(max_keys_in_line, 'a') + "\n";
    // Two characters of the bound go to "# ", so the line is exactly max_line bytes without its
    // newline, and one more x below is too long.
    const std::string long_line = "# " + std::string(max_line - 2, 'x');
    EXPECT_EQ(refusal(keys_line), "read");
    EXPECT_EQ(refusal("clock 1\n" + long_line + "\n"), "read");
    // substr(8) drops "ahead 0 " and leaves the 4096 keys and the newline; the extra a makes 4097.
    EXPECT_EQ(refusal("ahead 0 a" + keys_line.substr(8)),
              "big.keys:1: more than 4096 keys in one line");
    EXPECT_EQ(refusal("clock 1\n" + long_line + "x\n"), "big.keys:2: longer than 16448 bytes");
    // A line is refused at its bound, before its end comes.
    EXPECT_EQ(refusal(std::string(1'000'000, '\0')), "big.keys:1: longer than 16448 bytes");
    std::string many;
    // Each line is 8 bytes, so 524288 of them fill the 4194304 exactly. The loop adds one more,
    // and the text ends 8 bytes over the bound, with no single line at fault.
    while (many.size() <= max_recording)
        many += "key 0 a\n";
    EXPECT_EQ(refusal(many), "big.keys: longer than 4194304 bytes, more than a game takes");
}

// What is read in pieces of any size is what is read whole; a last line without its end, which
// a recording cut off while it was written leaves, is read or dropped as asked.
TEST(RecordingFormat, ReadsInPiecesAndTheUnendedLastLineAsAsked) {
    // Stops inside the escape of the last line. Adding "r" completes the escape but still leaves
    // the line without its newline.
    const std::string text = "clock 1.25\r\nkey 0.5 N\\r\n# x\nahead 2 ab\nkey 0.25 Y\\";
    const std::string ended = text + "r";
    const Recording whole = parse_recording(ended, "whole.keys");
    ASSERT_EQ(whole.events.size(), 4u);
    EXPECT_EQ(whole.events[3].keys, keys_of("Y\r"));
    // Going through every size puts a cut at each place in turn, also between \r and \n and inside
    // an escape, so the reader must carry unfinished lines from one piece to the next.
    for (std::size_t piece = 1; piece <= ended.size(); ++piece) {
        RecordingReader reader("pieces.keys");
        // substr shortens the last piece where fewer bytes are left.
        for (std::size_t at = 0; at < ended.size(); at += piece)
            reader.take(std::string_view(ended).substr(at, piece));
        // No newline ever ends the last line, so it becomes an event only here, when finish() is
        // told to read it.
        const Recording read = reader.finish(UnendedLine::read);
        ASSERT_EQ(read.events.size(), whole.events.size()) << piece;
        for (std::size_t i = 0; i < read.events.size(); ++i) {
            EXPECT_EQ(read.events[i].keys, whole.events[i].keys) << piece;
            EXPECT_EQ(read.events[i].line, whole.events[i].line) << piece;
        }
    }
    // Cut off inside an escape, the last line reads as an error, and cut one key short, as the
    // wrong keys: a record that may have been cut off leaves it out.
    EXPECT_THROW(parse_recording(text, "cut.keys", UnendedLine::read), RecordingError);
    // The last line has no newline and is dropped before its broken escape matters, which leaves
    // three events.
    EXPECT_EQ(parse_recording(text, "cut.keys", UnendedLine::dropped).events.size(), 3u);
    // With a newline the last line is whole, so the same setting keeps it.
    EXPECT_EQ(parse_recording(ended + "\n", "cut.keys", UnendedLine::dropped).events.size(), 4u);
}

TEST(RecordingFormat, KeyTimesAreReadToTheMillisecondAndWrittenWithinTheBounds) {
    const Recording read = parse_recording("key 0.0004 a\nkey 1.23456 b\nkey 86400 c\n", "t.keys");
    // 0.0004 s is less than half a millisecond and rounds to 0; 1.23456 rounds up to 1.235.
    EXPECT_EQ(read.events[0].seconds, 0);
    EXPECT_EQ(read.events[1].seconds, 1.235);
    EXPECT_EQ(read.events[2].seconds, 86400);
    // Times out of range are brought within it rather than refused. A key time is held between 0
    // and 86400. A clock past the day wraps, so 86400.5 becomes 0.5, while a negative or infinite
    // one becomes 0. NaN as a key time becomes 0 as well.
    const std::pair<RecordedEvent, std::string> written[] = {
        {{Kind::key, 1e18, keys_of("a"), 0}, "key 86400 a\n"},
        {{Kind::ahead, -3, keys_of("a"), 0}, "ahead 0 a\n"},
        {{Kind::key, std::nan(""), keys_of("a"), 0}, "key 0 a\n"},
        {{Kind::clock, 86400, {}, 0}, "clock 0\n"},
        {{Kind::clock, 86400.5, {}, 0}, "clock 0.5\n"},
        {{Kind::clock, -1, {}, 0}, "clock 0\n"},
        {{Kind::clock, HUGE_VAL, {}, 0}, "clock 0\n"},
    };
    for (const auto& [event, line] : written) {
        EXPECT_EQ(format_event(event), line);
        // Whatever the writer makes of an odd time, the parser must accept it.
        EXPECT_NO_THROW(parse_recording(format_event(event), "w.keys")) << line;
    }
}

// The program runs in the player's locale, whose numbers may have a decimal comma.
TEST(RecordingFormat, NumbersReadAndWriteAlikeInALocaleWithADecimalComma) {
    // The locale is built in a folder of its own, so the test does not depend on German being
    // installed, though it does need the localedef command.
    const testing_support::TempDir folder("vorn-locale");
    const std::string made = (folder / "de_DE.UTF-8").string();
    ASSERT_EQ(std::system(("localedef -i de_DE -f UTF-8 " + made + " 2>/dev/null").c_str()), 0);
    // The C library looks for locales in this folder, so it must be set before setlocale is
    // called.
    setenv("LOCPATH", folder.path().c_str(), 1);
    // Copied into a string, because a later setlocale call may overwrite the text the pointer
    // leads to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    const Recording read = parse_recording("clock 43203.18\nkey 1.5 N\n", "comma.keys");
    const std::string written = format_event({Kind::clock, 63160.478218163, {}, 0});
    // The old locale is put back before the checks, since a failed ASSERT leaves the test at once
    // and would carry the comma into the tests after it.
    std::setlocale(LC_NUMERIC, before.c_str());
    unsetenv("LOCPATH");
    ASSERT_EQ(read.events.size(), 2u);
    EXPECT_EQ(read.events[0].seconds, 43203.18);
    EXPECT_EQ(read.events[1].seconds, 1.5);
    // The decimal point must be written even while the locale asks for a comma, or the recording
    // would not read back.
    EXPECT_EQ(written, "clock 63160.478218163\n");
}

TEST(RecordingFormat, WhatIsWrittenReadsBackTheSame) {
    // All character codes from 1 to 255, then two keys whose first code is 0. The loop starts at 1
    // because 0 marks the keys that are told apart by their second code.
    std::vector<Key> every;
    for (int code = 1; code < 256; ++code)
        every.push_back({static_cast<std::uint8_t>(code), 0});
    every.push_back({0, 75});
    every.push_back({0, 0});
    // The clock values are hard ones to write: 0.1 + 0.2 needs 17 digits to come back the same,
    // and 0.00001 must not turn into an exponent, which the format refuses.
    const std::vector<RecordedEvent> events = {
        {Kind::clock, 43203.18, {}, 0},
        {Kind::clock, 63160.478218163, {}, 0},
        {Kind::clock, 0.1 + 0.2, {}, 0},
        {Kind::clock, 0.00001, {}, 0},
        {Kind::key, 1.5, keys_of(" both ends "), 0},
        {Kind::ahead, 0.001, every, 0},
        {Kind::key, 12, keys_of("N\r"), 0},
    };
    std::string text;
    for (const RecordedEvent& event : events)
        text += format_event(event);
    // Only the blanks at the ends are escaped; the one between the words stays as it is.
    EXPECT_NE(text.find("key 1.5 \\x20both ends\\x20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("key 12 N\\r\n"), std::string::npos) << text;
    const Recording read = parse_recording(text, "round.keys");
    ASSERT_EQ(read.events.size(), events.size());
    // The line numbers are left out of the comparison: these events were made with 0, while those
    // read back carry their place in the text.
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(read.events[i].kind, events[i].kind) << i;
        // Clock readings come back exactly, so a replay seeds the dice alike.
        EXPECT_EQ(read.events[i].seconds, events[i].seconds) << i;
        EXPECT_EQ(read.events[i].keys, events[i].keys) << i;
    }
}

// A game on the headless host, with another host around it.
struct Wrapped {
    // Does not own the host; it points to the one given to the wrapper and is good only as long as
    // that lives.
    HeadlessHost* headless;
    std::unique_ptr<Host> host;
};

Wrapped around_headless(const std::function<std::unique_ptr<Host>(std::unique_ptr<Host>)>& wrap,
                        const std::function<void(HeadlessHost&)>& script = {}) {
    auto headless = std::make_unique<HeadlessHost>();
    // Taken before the move below, after which the local pointer is empty.
    HeadlessHost* raw = headless.get();
    // The script is queued on the bare host before it is wrapped, since the wrapper is handled
    // only as a plain Host.
    if (script) script(*raw);
    return {raw, wrap(std::move(headless))};
}

// Runs the game on `host`; the status it ended with and its report.
std::pair<int, std::string> run(Host& host, HeadlessHost& headless) {
    game::Game game(host);
    // The tick refers to the local game, so the headless host must not run it after this function
    // has returned.
    headless.set_sound_tick([&game] { game.music.generator().tick(); });
    try {
        game::run_game(game);
    } catch (const Shutdown& shutdown) {
        // A script that runs out ends the game this way too, with script_ended_status, so most
        // runs here leave through this return.
        return {shutdown.status(), shutdown.report()};
    }
    return {0, {}};
}

std::vector<std::string> key_screens(const HeadlessHost& host) {
    std::vector<std::string> screens;
    for (const Snapshot& s : host.snapshots()) {
        // Pauses are skipped, so two runs compare by what stood on the screen when a key was
        // awaited, whatever the timing in between.
        if (s.kind != WaitKind::key) continue;
        std::string text;
        // Rows count from 1. Only their text is taken, so a difference in colour does not show.
        for (int row = 1; row <= console::TextScreen::rows; ++row)
            text += s.text.row_text(row) + "\n";
        screens.push_back(text);
    }
    return screens;
}

TEST(RecordingHost, RecordsKeysClockReadingsAndKeysTypedAheadAndTheyReplayToTheSameScreens) {
    // Points into the output that the recording host owns, so it can be read only while recorded
    // is alive.
    MemoryOutput* text = nullptr;
    const auto script = [](HeadlessHost& h) {
        h.type_ahead("N\r");  // typed during the title
        h.type_line("N");
        h.type_line("n");
        // A key with no character code, which must come out as \k4B, since 75 is 0x4B.
        h.press({0, 75});
        h.type("s");
        h.type("s");
        h.type("s");
        h.type_line("OPEN DOOR");
        h.type_line("");
    };
    Wrapped recorded = around_headless(
        [&](std::unique_ptr<Host> inner) {
            auto out = std::make_unique<MemoryOutput>();
            text = out.get();
            return std::make_unique<RecordingHost>(std::move(inner), std::move(out), "x");
        },
        script);
    const auto [status, report] = run(*recorded.host, *recorded.headless);
    EXPECT_EQ(status, HeadlessHost::script_ended_status);
    // Reading the text with the real parser shows that what the host writes is valid as a
    // recording.
    const Recording recording = parse_recording(text->text, "made.keys");
    std::vector<Kind> kinds;
    for (const RecordedEvent& event : recording.events)
        kinds.push_back(event.kind);
    // The mountain's monster fight reads the clock again before its throw.
    const std::vector<Kind> expected = {Kind::ahead, Kind::clock, Kind::key, Kind::key,
                                        Kind::key,   Kind::key,   Kind::key, Kind::key,
                                        Kind::key,   Kind::clock, Kind::key};
    EXPECT_EQ(kinds, expected) << text->text;
    EXPECT_EQ(recording.events[0].keys, keys_of("N\r"));
    EXPECT_NE(text->text.find(" \\k4B\n"), std::string::npos) << text->text;

    Wrapped replayed = around_headless([&](std::unique_ptr<Host> inner) {
        return std::make_unique<ReplayHost>(std::move(inner), recording, ReplayHost::Pace::at_once);
    });
    // The inner host has no script this time, so all the keys come from the recording, and the run
    // ends as the first one did once they are used up.
    EXPECT_EQ(run(*replayed.host, *replayed.headless).first, HeadlessHost::script_ended_status);
    EXPECT_EQ(key_screens(*replayed.headless), key_screens(*recorded.headless));
}

TEST(RecordingHost, AFailedWriteEndsTheRunAndAFullRecordingStopsWholeOnce) {
    const auto script = [](HeadlessHost& h) {
        // A clock past midnight, as a clock that runs on may give: the game and the recording
        // are given the same reading within the day.
        h.set_clock_source([] { return 86400 + 3600.5; });
        h.type_line("N");
        h.type_line("N");
        h.type_line("n");
        h.type("eeee");
    };
    MemoryOutput* out = nullptr;
    std::vector<std::string> warnings;
    // room is what the output can take before it fails; written is how many bytes the host counts
    // as already recorded, which brings the bound near without writing megabytes.
    const auto recorded = [&](std::size_t room, std::size_t written) {
        warnings.clear();
        return around_headless(
            [&](std::unique_ptr<Host> inner) {
                auto made = std::make_unique<MemoryOutput>();
                // Set before the output is moved into the host, which owns it from then on.
                made->room = room;
                out = made.get();
                // Every key at the start of its wait, so that each line has a known length.
                return std::make_unique<RecordingHost>(
                    std::move(inner), std::move(made), "game.keys",
                    [&](const std::string& line) { warnings.push_back(line); }, written,
                    [] { return RecordingHost::Clock::time_point{}; });
            },
            script);
    };

    // The clock line is 13 bytes and the first answer 10, which fills the 23. The second answer
    // would need 33, so its write fails.
    Wrapped failing = recorded(23, 0);
    EXPECT_EQ(run(*failing.host, *failing.headless),
              std::pair(RecordingHost::status_cannot_write,
                        std::string("cannot write the recording to game.keys: No space left on "
                                    "device")));
    EXPECT_EQ(out->text, "clock 3600.5\nkey 0 N\\r\n");

    // Room for the clock and two answers before the bound.
    Wrapped full = recorded(std::string::npos, max_recording - 33);
    // The clock and two answers take 13 + 10 + 10 = 33 bytes and reach the bound exactly. Unlike a
    // failed write, this does not end the run: the game goes on to the end of its script, only
    // unrecorded.
    EXPECT_EQ(run(*full.host, *full.headless).first, HeadlessHost::script_ended_status);
    EXPECT_EQ(out->text, "clock 3600.5\nkey 0 N\\r\nkey 0 N\\r\n");
    // One warning, though several more keys come after the recording has stopped.
    EXPECT_EQ(warnings, std::vector<std::string>{"the recording game.keys stops here, at " +
                                                 std::to_string(max_recording) + " bytes"});
}

TEST(RecordingFile, IsReplacedAndAFileOrFolderRemovedMeanwhileIsAFailedWrite) {
    const testing_support::TempDir dir("vorn-recording");
    const std::string path = (dir / "game.keys").string();
    std::ofstream(path) << "an older recording, longer than what replaces it\n";
    {
        RecordingFile file(path);
        EXPECT_EQ(file.write("clock 1\n"), std::nullopt);
        std::filesystem::remove(path);
        // A POSIX system lets writes to a removed file succeed, so the loss shows only if the file
        // checks that its path is still there.
        EXPECT_EQ(file.write("key 0 a\n"), "it is no longer there");
    }
    {
        RecordingFile file(path);
        EXPECT_EQ(file.write("clock 2\n"), std::nullopt);
        // Read while the file is still open, so a line must have reached the disk by the time
        // write() returns.
        EXPECT_EQ(read_recording_file(path).events.size(), 1u);
        std::filesystem::remove_all(dir.path());
        EXPECT_EQ(file.write("key 0 a\n"), "it is no longer there");
    }
    // The folder is gone, so the file cannot be created, and the constructor reports that by
    // throwing.
    EXPECT_THROW(RecordingFile{path}, RecordingFileError);
    // This device opens normally but fails each write as a full disk does, so the error comes from
    // write() and not from the constructor.
    EXPECT_EQ(RecordingFile("/dev/full").write("clock 1\n"), "No space left on device");
}

TEST(ReplayHost, AGameThatPartsFromItsRecordingStopsAtTheLineWhereItDid) {
    // The game reads the clock once and then waits for answers. The first recording lacks the
    // clock, the second has another clock where the colour question waits, and the third fits
    // through three answers and parts at the map. Comment lines count towards the place named.
    const std::pair<const char*, const char*> cases[] = {
        {"# keys first\nkey 0 N\\r\n",
         "bad.keys:2: the game reads the clock here, but the "
         "recording has keys"},
        {"clock 1\nclock 2\n",
         "bad.keys:2: the game waits for a key here, but the recording "
         "reads the clock"},
        {"clock 1\nkey 0 N\\r\nkey 0 N\\r\nkey 0 n\\r\nclock 5\n",
         "bad.keys:5: the game waits for a key here, but the recording reads the clock"},
    };
    for (const auto& [text, message] : cases) {
        Wrapped replay = around_headless([&](std::unique_ptr<Host> inner) {
            return std::make_unique<ReplayHost>(std::move(inner), parse_recording(text, "bad.keys"),
                                                ReplayHost::Pace::at_once);
        });
        const auto [status, report] = run(*replay.host, *replay.headless);
        EXPECT_EQ(status, ReplayHost::status_does_not_fit) << text;
        EXPECT_EQ(report, message);
    }
}

TEST(ReplayHost, AtTheRecordedPaceKeysComeAsLongAfterTheirWaitBegan) {
    const Recording recording = parse_recording(
        "ahead 0.05 N\\r\nclock 43200\nkey 2.5 N\\r\nkey 0.75 n\\r\n", "paced.keys");
    HeadlessHost* headless = nullptr;
    std::vector<std::chrono::microseconds> waits_began;
    Wrapped replay = around_headless(
        [&](std::unique_ptr<Host> inner) {
            return std::make_unique<ReplayHost>(std::move(inner), recording,
                                                ReplayHost::Pace::recorded);
        },
        [&](HeadlessHost& h) {
            // The script runs before the host is wrapped, so the pointer is already set when the
            // game starts.
            headless = &h;
            // Keys pressed while the recording plays are ignored; after it, they are the game's.
            h.type_ahead("x");
            // Left for the map, the first wait after the recording's last key.
            h.type("e");
        });
    game::Game game(*replay.host);
    headless->set_sound_tick([&game] { game.music.generator().tick(); });
    std::optional<std::chrono::microseconds> title_end;
    try {
        game::run_game(game, [&](const game::Next& next) {
            // Keeps only the first arrival at the colour question, which is the moment the title
            // ends.
            if (next.scene == game::SceneId::ColorQuestion && !title_end)
                title_end = headless->now();
        });
    } catch (const Shutdown&) {
    }
    // The title's pauses keep their length though the typed-ahead keys came in one of them.
    ASSERT_TRUE(title_end);
    // The pauses come to 1.5 s, 1.53 s and 0.15 s, 3.18 s in all, at 150 microseconds a count.
    EXPECT_EQ(*title_end, std::chrono::microseconds(10000 * 150 + 17 * 600 * 150 + 1000 * 150));
    // The colour question is answered from the keys typed ahead; the credits question 2.5 s and
    // the start question 0.75 s after they were asked; then the map takes the player's key.
    EXPECT_EQ(headless->now() - *title_end, std::chrono::microseconds(3'250'000));
    // The player starts at x 3, so the one e pressed after the recording has moved them a step
    // east.
    EXPECT_EQ(game.state.pos_x, 4);
    // The last line answered is the recording's own n; the x pressed during the replay did not get
    // into it.
    EXPECT_EQ(game.state.answer, "n");
}

}  // namespace
}  // namespace vorn::host
