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

#include "app/keeping/handed_over_sound.h"
#include "app/keeping/keeping.h"
#include "app/keeping/kept_folder.h"
#include "app/program/program.h"
#include "host/audio/open_sound.h"
#include "host/common/state_folder.h"
#include "host/recording/recording_host.h"
#include "host/recording/replay_host.h"
#include "host/ticker/silent_ticker.h"

namespace vorn::app {

namespace {

void report(const char* name, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", name, line.c_str());
}

std::string header(const char* name) {
    return std::string("# ") + name + " " VORN_VERSION " recording\n";
}

// The kept game of a run that a person plays and that keeps it: the folder's, unless another
// program holds it.
std::unique_ptr<KeptGame> kept_for(const Options& options, const Program& program,
                                   bool replay_unseen) {
    const char* save = std::getenv("VORN_SAVE");
    const bool wanted = options.save && (save == nullptr || std::string_view(save) != "0");
    if (!program.person_plays || !wanted || (options.replay && !replay_unseen)) return nullptr;
    const std::optional<std::filesystem::path> folder = host::state_folder();
    if (!folder) return nullptr;
    return KeptFolder::open(*folder, program.name);
}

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
    std::unique_ptr<KeptGame> kept;
    host::VirtualTime* virtual_time = nullptr;
    host::ReplayHost* unseen = nullptr;
    const auto open_host = [&]() -> std::unique_ptr<host::Host> {
        const bool replay_unseen = replay && options.fast && !options.plain;
        kept = kept_for(options, program, replay_unseen);
        Keeping keeping;
        if (kept)
            keeping = keep(*kept, options.kept, program.ask, name, header(name),
                           replay_unseen ? &*replay_text : nullptr);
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
    return run_program(name, open_host, open_sound, [&kept] {
        if (kept) kept->finished();
    });
}

}  // namespace vorn::app
