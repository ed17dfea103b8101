#include "app/launch/launch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "app/keeping/continue_question.h"
#include "app/keeping/kept_game.h"
#include "app/program/program.h"
#include "app/keeping/record_survey.h"
#include "host/audio/open_sound.h"
#include "host/recording/recording_host.h"
#include "host/recording/replay_host.h"
#include "host/common/state_folder.h"
#include "host/ticker/silent_ticker.h"

namespace vorn::app {

namespace {

void report(const char* name, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", name, line.c_str());
}

std::string header(const char* name) {
    return std::string("# ") + name + " " VORN_VERSION " recording\n";
}

bool saving_wanted(const Options& options) {
    const char* save = std::getenv("VORN_SAVE");
    return options.save && (save == nullptr || std::string_view(save) != "0");
}

// Whether the player has done anything in it yet: a record of the title alone is not offered.
bool has_keys(const host::Recording& recording) {
    return std::any_of(recording.events.begin(), recording.events.end(),
                       [](const host::RecordedEvent& event) {
                           return event.kind != host::RecordedEvent::Kind::clock;
                       });
}

// The game kept for this run, and the record it goes on with.
struct Keeping {
    std::optional<KeptGame> kept;
    std::unique_ptr<host::RecordSink> sink;
    std::optional<host::Recording> go_on;
};

// Looks at what the last run left, asks where it must, and begins or goes on with the record.
// `replayed` is the text of a recording played unseen before the player takes over.
Keeping keep(const Options& options, const Program& program, const std::string* replayed) {
    if (!program.person_plays || !saving_wanted(options)) return {};
    const std::optional<std::filesystem::path> folder = host::state_folder();
    if (!folder) return {};
    Keeping keeping;
    keeping.kept = KeptGame::open(*folder);
    if (!keeping.kept) return {};
    KeptGame& kept = *keeping.kept;

    const std::optional<KeptGame::Record> left = kept.left();
    std::optional<host::Recording> recording;
    std::optional<game::Place> place;
    if (left) {
        try {
            recording = host::parse_recording(left->text, kept.record().string());
            if (has_keys(*recording)) place = survey_record(*recording);
        } catch (const host::RecordingError& error) {
            report(program.name, std::string(error.what()) +
                                     "; the game kept there does not fit "
                                     "this game and is set aside as game.keys.bad");
            kept.set_aside();
        }
    }
    const bool offered = place && replayed == nullptr;
    const bool go_on =
        offered && (options.kept == KeptChoice::go_on ||
                    (options.kept == KeptChoice::ask &&
                     program.ask(continue_question(left->written, std::time(nullptr), *place))));
    if (go_on) {
        keeping.sink = kept.go_on(left->text.size());
        keeping.go_on = std::move(recording);
    } else {
        std::string first = header(program.name);
        if (replayed != nullptr) {
            first += *replayed;
            if (!first.empty() && first.back() != '\n') first += '\n';
        }
        keeping.sink = kept.begin(first, place.has_value());
    }
    return keeping;
}

// The sound of a game that is first played unseen: the replay ticks it on its own virtual time,
// and the program's sound output takes over when the replay hands the game over.
class HandedOverSound : public host::SoundOutput {
  public:
    HandedOverSound(host::ReplayHost& replay,
                    std::function<std::unique_ptr<host::SoundOutput>()> open_live)
        : replay_(replay) {
        replay_.set_hand_over([this, open = std::move(open_live)] { live_ = open(); });
    }
    ~HandedOverSound() override { replay_.set_hand_over(nullptr); }
    HandedOverSound(const HandedOverSound&) = delete;
    HandedOverSound& operator=(const HandedOverSound&) = delete;

  private:
    host::ReplayHost& replay_;
    std::unique_ptr<host::SoundOutput> live_;
};

}  // namespace

int launch(const Options& options, const Program& program) {
    const char* name = program.name;
    if (options.fast && !options.plain && !options.replay) {
        report(name, "--fast needs --replay FILE" +
                         std::string(program.frontend == Frontend::terminal ? " or --plain" : ""));
        std::fputs(usage_hint(program.frontend).c_str(), stderr);
        return status_usage;
    }
    std::optional<std::string> replay_text;
    std::optional<host::Recording> replay;
    if (options.replay) {
        std::ifstream in(*options.replay, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        if (!in) {
            report(name, "cannot read " + *options.replay + ": " + std::strerror(errno));
            return status_cannot_open;
        }
        replay_text = text.str();
        try {
            replay = host::parse_recording(*replay_text, *options.replay);
        } catch (const host::RecordingError& error) {
            report(name, error.what());
            return status_bad_recording;
        }
    }
    // Opened after the replay is read, so that a game can be recorded over its own recording.
    std::unique_ptr<std::ofstream> record;
    if (options.record) {
        record = std::make_unique<std::ofstream>(*options.record, std::ios::binary);
        if (!*record) {
            report(name, "cannot write " + *options.record + ": " + std::strerror(errno));
            return status_cannot_open;
        }
        *record << header(name);
    }

    // Alive for the whole run, so that no other program takes the kept game meanwhile.
    Keeping keeping;
    host::VirtualTime* virtual_time = nullptr;
    host::ReplayHost* unseen = nullptr;
    const auto open_host = [&]() -> std::unique_ptr<host::Host> {
        const bool replay_unseen = replay && options.fast && !options.plain;
        keeping = keep(options, program, replay_unseen ? &*replay_text : nullptr);
        const bool continuing = keeping.go_on.has_value();
        if (continuing) replay = std::move(keeping.go_on);
        BaseHost base = program.open_base();
        virtual_time = base.virtual_time;
        std::unique_ptr<host::Host> made = std::move(base.host);
        if (keeping.sink)
            made = std::make_unique<host::RecordingHost>(std::move(made), std::move(keeping.sink));
        if (replay) {
            const auto pace = replay_unseen || continuing ? host::ReplayHost::Pace::unseen
                              : virtual_time != nullptr   ? host::ReplayHost::Pace::at_once
                                                          : host::ReplayHost::Pace::recorded;
            auto replaying =
                std::make_unique<host::ReplayHost>(std::move(made), std::move(*replay), pace);
            if (pace == host::ReplayHost::Pace::unseen) unseen = replaying.get();
            made = std::move(replaying);
        }
        if (record)
            made = std::make_unique<host::RecordingHost>(
                std::move(made),
                std::make_unique<host::RecordStream>(std::move(record), *options.record));
        return made;
    };
    const auto open_sound = [&](sound::ToneGenerator& generator,
                                host::Host& host) -> std::unique_ptr<host::SoundOutput> {
        const auto tick = [&generator] { generator.tick(); };
        if (unseen != nullptr) unseen->unseen_time().set_sound_tick(tick);
        if (virtual_time != nullptr) {
            virtual_time->set_sound_tick(tick);
            return nullptr;
        }
        const auto open_live = [&options, &generator,
                                &host]() -> std::unique_ptr<host::SoundOutput> {
            if (options.mute) return std::make_unique<host::SilentTicker>(generator, host);
            return host::open_sound_output(generator, host);
        };
        if (unseen != nullptr) return std::make_unique<HandedOverSound>(*unseen, open_live);
        return open_live();
    };
    return run_program(name, open_host, open_sound);
}

}  // namespace vorn::app
