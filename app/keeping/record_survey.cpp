#include "app/keeping/record_survey.h"

#include <memory>

#include "base/fatal_error.h"
#include "game/game.h"
#include "game/scene_runner.h"
#include "host/headless/headless_host.h"
#include "host/recording/replay_host.h"

namespace vorn::app {

std::optional<game::Place> survey_record(const host::Recording& recording) {
    auto headless = std::make_unique<host::HeadlessHost>();
    host::HeadlessHost& after = *headless;
    after.set_recording(false);
    host::ReplayHost replay(std::move(headless), recording, host::ReplayHost::Pace::unseen);
    game::Game game(replay);
    // The sound ticks in the replay's own time while it plays unseen, then in the headless host's.
    replay.wait_ticks()->tick_in_waits(&game.music.generator());
    after.wait_ticks()->tick_in_waits(&game.music.generator());
    // The title stands before every scene, and the program's start after it.
    game::Place place = game::Place::start;
    try {
        game::run_game(game,
                       [&place](const game::Next& next) { place = game::place_of(next.scene); });
    } catch (const host::Shutdown& shutdown) {
        if (shutdown.status() == host::HeadlessHost::script_ended_status) return place;
        throw host::RecordingError(shutdown.report());
    } catch (const FatalError& error) {
        throw host::RecordingError(recording.name + ": " + error.report());
    }
    return std::nullopt;
}

}  // namespace vorn::app
