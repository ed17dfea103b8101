/*
 * Turns the options into one run of the game: files named by the user are opened first, then
 * run_program gets a host factory, a tick side factory and a callback for the game's end. The host
 * factory settles the kept game, opens the base host and wraps recorders and a replay around it.
 * The factories share locals by reference, and the tick side factory reads what the host factory
 * has set, so the host has to be opened first.
 */
#include "app/launch/launch.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/keeping/handed_over_tick_side.h"
#include "app/keeping/keeping.h"
#include "app/keeping/kept_folder.h"
#include "app/program/program.h"
#include "base/quote.h"
#include "host/recording/recording_file.h"
#include "host/recording/recording_host.h"
#include "host/recording/replay_host.h"
#include "host/tick_sides/tick_sides.h"

namespace vorn::app {

namespace {

void report(const char* name, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", name, line.c_str());
}

// The kept game of a run that a person plays and that keeps it, unless another program holds it.
std::unique_ptr<KeptGame> kept_for(const Options& options, const Program& program,
                                   bool replay_unseen) {
    const char* save = std::getenv("VORN_SAVE");
    // Only the exact value "0" turns keeping off here; an unset variable, or one such as "no",
    // leaves the choice to options.save.
    const bool wanted = options.save && (save == nullptr || std::string_view(save) != "0");
    if (!program.person_plays || !wanted || (options.replay && !replay_unseen)) return nullptr;
    return KeptFolder::open();
}

}  // namespace

int launch(const Options& options, const Program& program) {
    const char* name = program.name;
    // Without a replay, --fast is accepted only in plain mode. The check comes before any file is
    // opened, so a refused command line leaves an existing record file untouched.
    if (options.fast && !options.plain && !options.replay) {
        report(name, "--fast needs --replay FILE" +
                         std::string(program.frontend == Frontend::terminal ? " or --plain" : ""));
        std::fputs(usage_hint(program.frontend).c_str(), stderr);
        return status_usage;
    }
    std::optional<host::Recording> replay;
    if (options.replay) {
        try {
            replay = host::read_recording_file(*options.replay);
        } catch (const host::RecordingFileError& error) {
            report(name, error.what());
            return status_cannot_open;
        } catch (const host::RecordingError& error) {
            report(name, error.what());
            return status_bad_recording;
        }
    }
    const std::string header = std::string("# ") + name + " " VORN_VERSION " recording\n";
    // Made after the replay is read, so that a game can be recorded over its own recording.
    std::unique_ptr<host::RecordingFile> record;
    if (options.record) {
        try {
            record = std::make_unique<host::RecordingFile>(*options.record);
        } catch (const host::RecordingFileError& error) {
            report(name, error.what());
            return status_cannot_open;
        }
        // Writing the header now brings a write failure to light before the game starts. Its size
        // is passed to the recorder later, as the part already written.
        if (const auto reason = record->write(header)) {
            report(name,
                   "cannot write " + quote(*options.record, quote_longest_name) + ": " + *reason);
            return status_cannot_open;
        }
    }
    const auto warn = [name](const std::string& line) { report(name, line); };

    // Alive for the whole run, so that no other program takes the kept game meanwhile.
    std::unique_ptr<KeptGame> kept;
    host::ReplayHost* unseen = nullptr;
    // Outlives both the host and the tick side.
    host::Mute mute;
    // Layers go on from the inside out: base host, keeping recorder, replay, and the --record
    // recorder outermost, facing the game. The factory moves the replay and the record file out of
    // launch, so it is good for one call.
    const auto open_host = [&]() -> std::unique_ptr<host::Host> {
        // True for --replay with --fast; adding --plain makes it false, and the replay is then
        // shown.
        const bool replay_unseen = replay && options.fast && !options.plain;
        kept = kept_for(options, program, replay_unseen);
        Keeping keeping;
        if (kept)
            keeping = keep(
                *kept, options.kept,
                [&](const std::string& question) { return program.ask(question, mute); }, name,
                header, replay_unseen ? &*replay : nullptr);
        const bool continuing = keeping.go_on.has_value();
        // A kept game to go on with takes the place of any recording given by --replay.
        if (continuing) replay = std::move(keeping.go_on);
        std::unique_ptr<host::Host> made = program.open_base(mute);
        if (keeping.output)
            made = std::make_unique<host::RecordingHost>(std::move(made), std::move(keeping.output),
                                                         kept->name(), warn, keeping.written);
        if (replay) {
            // Unseen wins over the other paces. Otherwise a host with wait_ticks is played at once
            // and one without at the recorded pace; `made` is asked before it is moved into the
            // replay.
            const auto pace = replay_unseen || continuing     ? host::ReplayHost::Pace::unseen
                              : made->wait_ticks() != nullptr ? host::ReplayHost::Pace::at_once
                                                              : host::ReplayHost::Pace::recorded;
            auto replaying =
                std::make_unique<host::ReplayHost>(std::move(made), std::move(*replay), pace);
            // Does not own the replay, which lives inside the host. The pointer stays good for the
            // tick side, since run_program destroys that before the host.
            if (pace == host::ReplayHost::Pace::unseen) unseen = replaying.get();
            made = std::move(replaying);
        }
        if (record)
            made = std::make_unique<host::RecordingHost>(std::move(made), std::move(record),
                                                         *options.record, warn, header.size());
        return made;
    };
    const auto open_tick_side = [&](sound::ToneGenerator& generator,
                                    host::Host& host) -> std::unique_ptr<host::TickSide> {
        auto sides =
            std::make_unique<host::TickSides>(generator, host, options.mute ? "silent" : "", &mute);
        if (unseen == nullptr) return sides;
        return std::make_unique<HandedOverTickSide>(*unseen, std::move(sides));
    };
    // Called only when the game comes to its own end; after a Shutdown or a fatal error the kept
    // game is not marked finished. Captured by reference because `kept` is still null here.
    return run_program(name, open_host, open_tick_side, [&kept] {
        if (kept) kept->finished();
    });
}

}  // namespace vorn::app
