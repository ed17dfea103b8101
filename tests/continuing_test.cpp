// Continuing a game: a record cut at any event, played unseen and handed over, goes on exactly as
// the game played in one go, and the record it is appended to reads as the whole game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/keeping/record_survey.h"
#include "app/transcript/transcript.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"
#include "host/recording/recording_host.h"
#include "host/recording/replay_host.h"
#include "tests/text_file.h"

namespace vorn::app {
namespace {

namespace fs = std::filesystem;
using host::RecordedEvent;
using host::Recording;

// To the castle and through its left wing to the end, with keys typed during the warble and
// during the opening tune, so that a cut falls inside each.
constexpr const char* castle_game =
    "clock 43203.18\nkey 0 N\\r\nkey 0 N\\r\nkey 0 n\\r\nkey 0 e\nkey 0 e\nkey 0 s\n"
    "key 0 s\nkey 0 \\r\nahead 0 S\nahead 0 \\r\nkey 0 L\\r\nkey 0 S\\r\nkey 0 \\r\n"
    "ahead 0 C\nahead 0 \\r\nkey 0 N\\r\n";

Recording transcript(const std::string& name) {
    if (name == "castle") return host::parse_recording(castle_game, name);
    const fs::path path = fs::path(VORN_TRANSCRIPTS) / (name + ".keys");
    return host::parse_recording(testing_support::read_text(path), path.string());
}

Recording part_of(const Recording& recording, std::size_t from, std::size_t to) {
    Recording part{recording.name, {}};
    part.events.assign(recording.events.begin() + static_cast<std::ptrdiff_t>(from),
                       recording.events.begin() + static_cast<std::ptrdiff_t>(to));
    return part;
}

// A screen as the player saw it at a wait: its kind, its text and colours, any picture.
std::string seen(const host::Snapshot& snapshot) {
    std::string text = std::to_string(static_cast<int>(snapshot.kind)) + "\n";
    text += describe_screen(snapshot.text);
    if (snapshot.graphics)
        for (int y = 0; y < pictures::Picture::height; ++y)
            for (int x = 0; x < pictures::Picture::width; ++x)
                text += static_cast<char>('0' + snapshot.graphics->pixel(x, y));
    return text;
}

class LineSink : public host::RecordingOutput {
  public:
    explicit LineSink(std::string& text) : text_(text) {}
    std::optional<std::string> write(std::string_view line) override {
        text_ += line;
        return std::nullopt;
    }

  private:
    std::string& text_;
};

struct Played {
    std::vector<std::string> screens;
    std::vector<sound::SoundEntry> sounded;
    std::string end;
    std::string appended;
    bool handed_over = false;
};

// Plays `before` unseen, then `after` as the player's keys and the clock, with what comes after
// the hand-over recorded as the kept record is.
Played play(const Recording& before, const Recording& after) {
    Played played;
    auto headless = std::make_unique<host::HeadlessHost>();
    host::HeadlessHost& seen_by_player = *headless;
    auto player = std::make_unique<host::ReplayHost>(std::move(headless), after,
                                                     host::ReplayHost::Pace::at_once);
    auto kept = std::make_unique<host::RecordingHost>(
        std::move(player), std::make_unique<LineSink>(played.appended), "kept");
    host::ReplayHost replay(std::move(kept), before, host::ReplayHost::Pace::unseen);
    game::Game game(replay);
    const auto tick = [&game, &played] {
        sound::ToneGenerator& generator = game.music.generator();
        if (generator.tick() == sound::TickEvent::entry)
            played.sounded.push_back(generator.current());
    };
    replay.unseen_time().set_sound_tick(tick);
    seen_by_player.set_sound_tick(tick);
    replay.set_hand_over([&played] { played.handed_over = true; });
    try {
        game::run_game(game);
        replay.leave_final_screen(game.display());
    } catch (const host::Shutdown& shutdown) {
        EXPECT_EQ(shutdown.status(), host::HeadlessHost::script_ended_status) << shutdown.report();
    }
    for (const host::Snapshot& snapshot : seen_by_player.snapshots())
        played.screens.push_back(seen(snapshot));
    played.end = describe_screen(game.screen);
    return played;
}

std::string text_of(const Recording& recording) {
    std::string text;
    for (const RecordedEvent& event : recording.events)
        text += host::format_event(event);
    return text;
}

// The events without the times of their keys, which a replay does not keep.
std::string events_of(const Recording& recording) {
    std::string text;
    for (const RecordedEvent& event : recording.events) {
        RecordedEvent bare = event;
        bare.seconds = event.kind == RecordedEvent::Kind::clock ? event.seconds : 0;
        text += host::format_event(bare);
    }
    return text;
}

class Continuing : public testing::TestWithParam<std::string> {};

TEST_P(Continuing, ACutAtAnyEventGoesOnAsTheGamePlayedInOneGo) {
    const Recording whole = transcript(GetParam());
    const std::size_t count = whole.events.size();
    const Played in_one_go = play({}, whole);
    ASSERT_FALSE(in_one_go.screens.empty());
    for (std::size_t cut = 1; cut < count; ++cut) {
        const Played continued = play(part_of(whole, 0, cut), part_of(whole, cut, count));
        ASSERT_TRUE(continued.handed_over) << "cut after event " << cut;
        ASSERT_FALSE(continued.screens.empty()) << "cut after event " << cut;
        // Nothing is shown before the hand-over, and from there every screen is the one the
        // player saw in one go, the first of them included.
        ASSERT_LE(continued.screens.size(), in_one_go.screens.size()) << "cut " << cut;
        EXPECT_TRUE(std::equal(continued.screens.rbegin(), continued.screens.rend(),
                               in_one_go.screens.rbegin()))
            << "cut after event " << cut << ", first screen:\n"
            << continued.screens.front();
        EXPECT_EQ(continued.end, in_one_go.end) << "cut after event " << cut;
        // Every tone sounds once, a tune under way at the cut going on from where it was.
        EXPECT_EQ(continued.sounded, in_one_go.sounded) << "cut after event " << cut;
        // The record written on after the cut makes the whole game again.
        const std::string kept = text_of(part_of(whole, 0, cut)) + continued.appended;
        EXPECT_EQ(events_of(host::parse_recording(kept, "kept")), events_of(whole))
            << "cut after event " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Transcripts, Continuing,
                         testing::Values("arena_and_mountain", "colour_and_credits", "to_the_hut",
                                         "castle"),
                         [](const auto& info) { return info.param; });

TEST(RecordSurvey, TellsWhereTheGameStandsAtTheEndOfARecord) {
    const Recording hut = transcript("to_the_hut");
    const struct {
        std::size_t events;
        std::optional<game::Place> place;
    } cases[] = {
        {1, game::Place::start},   // the clock after the title: the colour question is next
        {4, game::Place::desert},  // three answers: the map
        {hut.events.size() - 1, game::Place::hut},
        {hut.events.size(), std::nullopt},  // the ending and the farewell: nothing to go on with
    };
    for (const auto& c : cases)
        EXPECT_EQ(survey_record(part_of(hut, 0, c.events)), c.place) << c.events << " events";
    EXPECT_EQ(survey_record(part_of(transcript("arena_and_mountain"), 0, 20)),
              game::Place::mountain);
}

TEST(RecordSurvey, ARecordThatDoesNotFitTheGameIsNamedWithItsPlace) {
    try {
        survey_record(host::parse_recording("clock 1\nclock 2\n", "game.keys"));
        ADD_FAILURE() << "a clock where the game waits for a key was taken";
    } catch (const host::RecordingError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "game.keys:2: the game waits for a key here, but the recording reads the clock");
    }
}

}  // namespace
}  // namespace vorn::app
