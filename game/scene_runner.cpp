#include "game/scene_runner.h"

#include "game/scenes/scenes.h"

namespace vorn::game {

namespace {

using scenes::Result;

// The castle is not built yet: its cell plays as desert.
Result castle_as_desert(Game& game, Entry) {
    game.screen.print_text("Your In A Desert.");
    game.screen.end_line();
    return Next{SceneId::PositionReport};
}

Result run_scene(Game& game, Next next) {
    using namespace scenes;
    const Entry e = next.entry;
    switch (next.scene) {
        case SceneId::ColorQuestion: return ColorQuestion(game, e);
        case SceneId::CreditsQuestion: return CreditsQuestion(game, e);
        case SceneId::CreditsRoll: return CreditsRoll(game, e);
        case SceneId::StartQuestion: return StartQuestion(game, e);
        case SceneId::WelcomeRoll: return WelcomeRoll(game, e);
        case SceneId::TextColorMenu: return TextColorMenu(game, e);
        case SceneId::ColorConfirm: return ColorConfirm(game, e);
        case SceneId::QuitQuestion: return QuitQuestion(game, e);
        case SceneId::Goodbye: return Goodbye(game, e);
        case SceneId::GameStart: return GameStart(game, e);
        case SceneId::MapView: return MapView(game, e);
        case SceneId::PositionReport: return PositionReport(game, e);
        case SceneId::KeyWait: return KeyWait(game, e);
        case SceneId::ArenaMenu: return ArenaMenu(game, e);
        case SceneId::ArenaRound: return ArenaRound(game, e);
        case SceneId::MountainDoor: return MountainDoor(game, e);
        case SceneId::DoorOpening: return DoorOpening(game, e);
        case SceneId::MonsterFight: return MonsterFight(game, e);
        case SceneId::MonsterReplay: return MonsterReplay(game, e);
        case SceneId::CaveCorridor: return CaveCorridor(game, e);
        case SceneId::KeyChoice: return KeyChoice(game, e);
        case SceneId::RoundKeyTrap: return RoundKeyTrap(game, e);
        case SceneId::GargoyleRoom: return GargoyleRoom(game, e);
        case SceneId::GargoyleRetreat: return GargoyleRetreat(game, e);
        case SceneId::GargoyleFight: return GargoyleFight(game, e);
        case SceneId::TreasureRoom: return TreasureRoom(game, e);
        case SceneId::PitBottom: return PitBottom(game, e);
        case SceneId::Scavenge: return Scavenge(game, e);
        case SceneId::HoleChoice: return HoleChoice(game, e);
        case SceneId::StoneTrap: return StoneTrap(game, e);
        case SceneId::ClimbOut: return ClimbOut(game, e);
        case SceneId::CastleGate: return castle_as_desert(game, e);
        case SceneId::Hut: return Hut(game, e);
        case SceneId::Ending: return Ending(game, e);
        // Subroutines and the title are called directly, never handed over to.
        case SceneId::BossScreen:
        case SceneId::GameQuitConfirm:
        case SceneId::TitleSequence:
        case SceneId::CastleHall:
        case SceneId::JunkRoom:
        case SceneId::WallOpened:
        case SceneId::ShaftRoom:
        case SceneId::CaveCorner:
        case SceneId::LumpFight:
        case SceneId::BottomWord:
        case SceneId::DiningRoom:
        case SceneId::ThroneSearch:
        case SceneId::Spiderwebs:
        case SceneId::SlabTrap: break;
    }
    throw std::logic_error("no hand-over to " + std::string(scene_name(next.scene)));
}

}  // namespace

void run_scenes(Game& game, Next first, const SceneObserver& observer) {
    for (Result next = first; next; next = run_scene(game, *next))
        if (observer) observer(*next);
}

void run_game(Game& game, const SceneObserver& observer) {
    scenes::TitleSequence(game);
    scenes::program_start(game);
    run_scenes(game, Next{SceneId::ColorQuestion}, observer);
}

}  // namespace vorn::game
