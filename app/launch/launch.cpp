#include "app/launch/launch.h"

#include <cstdio>
#include <optional>
#include <string>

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

}  // namespace

int launch(const char* name, const Options& options, const BaseHostFactory& open_base) {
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
    // Made after the replay is read, so that a game can be recorded over its own recording.
    std::unique_ptr<host::RecordingFile> record;
    std::size_t header_size = 0;
    if (options.record) {
        const std::string header = std::string("# ") + name + " " VORN_VERSION " recording\n";
        try {
            record = std::make_unique<host::RecordingFile>(*options.record);
        } catch (const host::RecordingFileError& error) {
            report(name, error.what());
            return status_cannot_open;
        }
        if (const auto reason = record->write(header)) {
            report(name,
                   "cannot write " + quote(*options.record, quote_longest_name) + ": " + *reason);
            return status_cannot_open;
        }
        header_size = header.size();
    }

    // Outlives both the host and the tick side.
    host::Mute mute;
    const auto open_host = [&]() -> std::unique_ptr<host::Host> {
        std::unique_ptr<host::Host> made = open_base(mute);
        if (replay) {
            const auto pace = made->wait_ticks() != nullptr ? host::ReplayHost::Pace::at_once
                                                            : host::ReplayHost::Pace::recorded;
            made = std::make_unique<host::ReplayHost>(std::move(made), std::move(*replay), pace);
        }
        if (record)
            made = std::make_unique<host::RecordingHost>(
                std::move(made), std::move(record), *options.record,
                [name](const std::string& line) { report(name, line); }, header_size);
        return made;
    };
    const auto open_tick_side = [&](sound::ToneGenerator& generator,
                                    host::Host& host) -> std::unique_ptr<host::TickSide> {
        return std::make_unique<host::TickSides>(generator, host, options.mute ? "silent" : "",
                                                 &mute);
    };
    return run_program(name, open_host, open_tick_side);
}

}  // namespace vorn::app
