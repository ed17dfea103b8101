#include "game/scene_runner.h"

#include "base/fatal_error.h"
#include "game/scenes/scenes.h"

namespace vorn::game {

namespace {

using scenes::Result;

Result run_scene(Game& game, Next next) {
    using namespace scenes;
    const Entry e = next.entry;
    switch (next.scene) {
        case SceneId::ColorQuestion:
            return ColorQuestion(game, e);
        case SceneId::CreditsQuestion:
            return CreditsQuestion(game, e);
        case SceneId::CreditsRoll:
            return CreditsRoll(game, e);
        case SceneId::StartQuestion:
            return StartQuestion(game, e);
        case SceneId::WelcomeRoll:
            return WelcomeRoll(game, e);
        case SceneId::TextColorMenu:
            return TextColorMenu(game, e);
        case SceneId::ColorConfirm:
            return ColorConfirm(game, e);
        case SceneId::QuitQuestion:
            return QuitQuestion(game, e);
        case SceneId::Goodbye:
            return Goodbye(game, e);
        case SceneId::GameStart:
            return GameStart(game, e);
        case SceneId::MapView:
            return MapView(game, e);
        case SceneId::PositionReport:
            return PositionReport(game, e);
        case SceneId::KeyWait:
            return KeyWait(game, e);
        case SceneId::ArenaMenu:
            return ArenaMenu(game, e);
        case SceneId::ArenaRound:
            return ArenaRound(game, e);
        case SceneId::MountainDoor:
            return MountainDoor(game, e);
        case SceneId::DoorOpening:
            return DoorOpening(game, e);
        case SceneId::MonsterFight:
            return MonsterFight(game, e);
        case SceneId::MonsterReplay:
            return MonsterReplay(game, e);
        case SceneId::CaveCorridor:
            return CaveCorridor(game, e);
        case SceneId::KeyChoice:
            return KeyChoice(game, e);
        case SceneId::RoundKeyTrap:
            return RoundKeyTrap(game, e);
        case SceneId::GargoyleRoom:
            return GargoyleRoom(game, e);
        case SceneId::GargoyleRetreat:
            return GargoyleRetreat(game, e);
        case SceneId::GargoyleFight:
            return GargoyleFight(game, e);
        case SceneId::TreasureRoom:
            return TreasureRoom(game, e);
        case SceneId::PitBottom:
            return PitBottom(game, e);
        case SceneId::Scavenge:
            return Scavenge(game, e);
        case SceneId::HoleChoice:
            return HoleChoice(game, e);
        case SceneId::StoneTrap:
            return StoneTrap(game, e);
        case SceneId::ClimbOut:
            return ClimbOut(game, e);
        case SceneId::CastleGate:
            return CastleGate(game, e);
        case SceneId::CastleHall:
            return CastleHall(game, e);
        case SceneId::JunkRoom:
            return JunkRoom(game, e);
        case SceneId::WallOpened:
            return WallOpened(game, e);
        case SceneId::ShaftRoom:
            return ShaftRoom(game, e);
        case SceneId::CaveCorner:
            return CaveCorner(game, e);
        case SceneId::LumpFight:
            return LumpFight(game, e);
        case SceneId::BottomWord:
            return BottomWord(game, e);
        case SceneId::DiningRoom:
            return DiningRoom(game, e);
        case SceneId::ThroneSearch:
            return ThroneSearch(game, e);
        case SceneId::Spiderwebs:
            return Spiderwebs(game, e);
        case SceneId::SlabTrap:
            return SlabTrap(game, e);
        case SceneId::Hut:
            return Hut(game, e);
        case SceneId::Ending:
            return Ending(game, e);
        // Subroutines and the title are called directly, never handed over to.
        case SceneId::BossScreen:
        case SceneId::GameQuitConfirm:
        case SceneId::TitleSequence:
            break;
    }
    throw std::logic_error("no hand-over to " + std::string(scene_name(next.scene)));
}

}  // namespace

void run_scenes(Game& game, Next first, const SceneObserver& observer) {
    for (Result next = first; next; next = run_scene(game, *next))
        if (observer) observer(*next);
}

void run_game(Game& game, const SceneObserver& observer) {
    // Queued sound plays out at a normal end and after a fatal error; a Shutdown (a signal, the
    // window closed, a script used up) ends the run at once.
    try {
        scenes::TitleSequence(game);
        scenes::program_start(game);
        run_scenes(game, Next{SceneId::ColorQuestion}, observer);
    } catch (const FatalError&) {
        finish_sound(game);
        throw;
    }
    finish_sound(game);
}

}  // namespace vorn::game
