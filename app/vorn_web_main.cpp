// The game in a web page.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/keeping/handed_over_tick_side.h"
#include "app/keeping/keeping.h"
#include "app/keeping/kept_in_page.h"
#include "app/program/program.h"
#include "host/recording/recording_host.h"
#include "host/recording/replay_host.h"
#include "host/tick_sides/tick_sides.h"
#include "host/web/page.h"
#include "host/web/web_host.h"

// Settles the kept game before run_program starts, so the host factory only has to wrap what
// `keeping` already holds. It moves the output and the record out of `keeping`, and so can run
// only once.
int main() {
    using namespace vorn;
    // The page's game, kept as it goes; the page asks whether to go on with one it kept before.
    const std::unique_ptr<app::KeptGame> kept = app::KeptInPage::open();
    app::Keeping keeping;
    if (kept)
        keeping = app::keep(*kept, app::KeptChoice::ask, host::page::offer_to_continue, "vorn",
                            "# vorn " VORN_VERSION " recording\n", nullptr);

    // Set by the host factory and read by the tick side factory, which run_program calls after it.
    // It points into the host, which outlives the tick side.
    host::ReplayHost* unseen = nullptr;
    const int status = app::run_program(
        "vorn",
        [&]() -> std::unique_ptr<host::Host> {
            std::unique_ptr<host::Host> made = std::make_unique<host::WebHost>();
            // The recorder goes on before the replay and so lies beneath it: the game faces the
            // replay, and the replay faces the recorder.
            if (keeping.output)
                made = std::make_unique<host::RecordingHost>(
                    std::move(made), std::move(keeping.output), kept->name(),
                    [](const std::string& line) {
                        std::fprintf(stderr, "vorn: %s\n", line.c_str());
                    },
                    keeping.written);
            if (keeping.go_on) {
                auto replay = std::make_unique<host::ReplayHost>(
                    std::move(made), std::move(*keeping.go_on), host::ReplayHost::Pace::unseen);
                unseen = replay.get();
                made = std::move(replay);
            }
            return made;
        },
        [&](sound::ToneGenerator& generator, host::Host& host) -> std::unique_ptr<host::TickSide> {
            auto sides = std::make_unique<host::TickSides>(generator, host);
            // Without a kept game to go on with, the sides are used directly.
            if (unseen == nullptr) return sides;
            return std::make_unique<app::HandedOverTickSide>(*unseen, std::move(sides));
        },
        [&kept] {
            // Not reached after a Shutdown or a fatal error, so a game broken off is not marked
            // finished.
            if (kept) kept->finished();
        });
    // The page is told of the status once run_program has let go of the host, after failures as
    // well.
    host::page::finished(status);
    return status;
}
