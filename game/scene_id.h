#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn::game {

// clang-format off
// The scenes that are handed over to, each once; the dispatch table, the ids and the names are
// all made from this list.
#define VORN_SCENES(X) \
    /* Program flow */ \
    X(ColorQuestion) \
    X(CreditsQuestion) \
    X(CreditsRoll) \
    X(StartQuestion) \
    X(WelcomeRoll) \
    X(TextColorMenu) \
    X(ColorConfirm) \
    X(QuitQuestion) \
    X(Goodbye) \
    /* Desert map */ \
    X(GameStart) \
    X(MapView) \
    X(PositionReport) \
    X(KeyWait) \
    /* Arena */ \
    X(ArenaMenu) \
    X(ArenaRound) \
    /* Mountain */ \
    X(MountainDoor) \
    X(DoorOpening) \
    X(MonsterFight) \
    X(MonsterReplay) \
    X(CaveCorridor) \
    X(KeyChoice) \
    X(RoundKeyTrap) \
    /* Gargoyle and pit */ \
    X(GargoyleRoom) \
    X(GargoyleRetreat) \
    X(GargoyleFight) \
    X(TreasureRoom) \
    X(PitBottom) \
    X(Scavenge) \
    X(HoleChoice) \
    X(StoneTrap) \
    X(ClimbOut) \
    /* Castle, right wing */ \
    X(CastleGate) \
    X(CastleHall) \
    X(JunkRoom) \
    X(WallOpened) \
    X(ShaftRoom) \
    X(CaveCorner) \
    X(LumpFight) \
    X(BottomWord) \
    /* Castle, left wing */ \
    X(DiningRoom) \
    X(ThroneSearch) \
    X(Spiderwebs) \
    X(SlabTrap) \
    /* Hut */ \
    X(Hut) \
    X(Ending)

// clang-format on

// The subroutine scenes (BossScreen, GameQuitConfirm) and the title (TitleSequence) are called
// as functions by the scenes they serve and by the program's start; they are never handed over
// to, so they have no id.
enum class SceneId : std::uint8_t {
#define VORN_SCENE_ENUMERATOR(name) name,
    VORN_SCENES(VORN_SCENE_ENUMERATOR)
#undef VORN_SCENE_ENUMERATOR
};

// How a scene is entered: at its first step (for most scenes, its clear), at its re-entry step
// (no clear), or, for the cave corridor only, at the flight entry.
enum class Entry : std::uint8_t { start, resume, flight };

// A hand-over: the scene that runs next and how it is entered.
struct Next {
    SceneId scene;
    Entry entry = Entry::start;

    friend bool operator==(const Next&, const Next&) = default;
};

inline constexpr std::size_t scene_count = 0
#define VORN_SCENE_COUNT(name) +1
    VORN_SCENES(VORN_SCENE_COUNT)
#undef VORN_SCENE_COUNT
    ;

std::string_view scene_name(SceneId scene);

}  // namespace vorn::game
