/*
 * Prepares a run from its options: reads the recording to replay, opens the file to record to, and
 * hands run_program two functions that open the host and the sound. The host is built in layers,
 * with the replay around the base host and the recorder around both. Opening the host also notes
 * whether time is virtual, which opening the sound depends on, so the host must come first.
 */
#include "app/launch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/program.h"
#include "host/audio/open_sound.h"
#include "host/recording/recording_host.h"
#include "host/recording/replay_host.h"
#include "host/ticker/silent_ticker.h"

namespace vorn::app {

namespace {

void report(const char* name, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", name, line.c_str());
}

}  // namespace

int launch(const char* name, const Options& options, const std::function<BaseHost()>& open_base) {
    std::optional<host::Recording> replay;
    if (options.replay) {
        std::ifstream in(*options.replay, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        // Catches both a file that did not open and a read that failed on the way.
        if (!in) {
            report(name, "cannot read " + *options.replay + ": " + std::strerror(errno));
            return status_cannot_open;
        }
        try {
            replay = host::parse_recording(text.str(), *options.replay);
        } catch (const host::RecordingError& error) {
            report(name, error.what());
            return status_bad_recording;
        }
    }
    // Opened after the replay is read, so that a game can be recorded over its own recording.
    std::unique_ptr<std::ofstream> record;
    if (options.record) {
        // Opening empties the file that is there.
        record = std::make_unique<std::ofstream>(*options.record, std::ios::binary);
        if (!*record) {
            report(name, "cannot write " + *options.record + ": " + std::strerror(errno));
            return status_cannot_open;
        }
        *record << "# " << name << " " VORN_VERSION " recording\n";
    }

    // Set by `open_host` and read by `open_sound`; both hold it by reference, which is good until
    // run_program returns.
    host::VirtualTime* virtual_time = nullptr;
    const auto open_host = [&]() -> std::unique_ptr<host::Host> {
        BaseHost base = open_base();
        virtual_time = base.virtual_time;
        std::unique_ptr<host::Host> made = std::move(base.host);
        // Moves the recording out, as the next step does with the stream, so `open_host` is good
        // for one call.
        if (replay) {
            // On virtual time there is no real pause to keep to, so the replay need not follow the
            // recorded one.
            const auto pace = virtual_time != nullptr ? host::ReplayHost::Pace::at_once
                                                      : host::ReplayHost::Pace::recorded;
            made = std::make_unique<host::ReplayHost>(std::move(made), std::move(*replay), pace);
        }
        // Outermost, so that what the replay plays passes through the recorder too, and not only
        // what follows it.
        if (record)
            made = std::make_unique<host::RecordingHost>(std::move(made), std::move(record),
                                                         *options.record);
        return made;
    };
    const auto open_sound = [&](sound::ToneGenerator& generator,
                                host::Host& host) -> std::unique_ptr<host::SoundOutput> {
        // The generator is ticked by virtual time itself, so no output is opened and `mute` makes
        // no difference.
        if (virtual_time != nullptr) {
            virtual_time->set_sound_tick([&generator] { generator.tick(); });
            return nullptr;
        }
        // Still needs a ticker, as the generator has to advance without a device.
        if (options.mute) return std::make_unique<host::SilentTicker>(generator, host);
        return host::open_sound_output(generator, host);
    };
    return run_program(name, open_host, open_sound);
}

}  // namespace vorn::app
