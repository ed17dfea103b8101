#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn::game {

// clang-format off
// The scenes that are handed over to, each once, with the place of the game where each stands;
// the dispatch table, the ids, the names and the places are all made from this list.
#define VORN_SCENES(X) \
    /* Program flow */ \
    X(ColorQuestion, start) \
    X(CreditsQuestion, start) \
    X(CreditsRoll, start) \
    X(StartQuestion, start) \
    X(WelcomeRoll, start) \
    X(TextColorMenu, start) \
    X(ColorConfirm, start) \
    X(QuitQuestion, desert) \
    X(Goodbye, start) \
    /* Desert map */ \
    X(GameStart, desert) \
    X(MapView, desert) \
    X(PositionReport, desert) \
    X(KeyWait, desert) \
    /* Arena */ \
    X(ArenaMenu, arena) \
    X(ArenaRound, arena) \
    /* Mountain */ \
    X(MountainDoor, mountain) \
    X(DoorOpening, mountain) \
    X(MonsterFight, mountain) \
    X(MonsterReplay, mountain) \
    X(CaveCorridor, mountain) \
    X(KeyChoice, mountain) \
    X(RoundKeyTrap, mountain) \
    /* Gargoyle and pit */ \
    X(GargoyleRoom, mountain) \
    X(GargoyleRetreat, mountain) \
    X(GargoyleFight, mountain) \
    X(TreasureRoom, mountain) \
    X(PitBottom, mountain) \
    X(Scavenge, mountain) \
    X(HoleChoice, mountain) \
    X(StoneTrap, mountain) \
    X(ClimbOut, mountain) \
    /* Castle, right wing */ \
    X(CastleGate, castle) \
    X(CastleHall, castle) \
    X(JunkRoom, castle) \
    X(WallOpened, castle) \
    X(ShaftRoom, castle) \
    X(CaveCorner, castle) \
    X(LumpFight, castle) \
    X(BottomWord, castle) \
    /* Castle, left wing */ \
    X(DiningRoom, castle) \
    X(ThroneSearch, castle) \
    X(Spiderwebs, castle) \
    X(SlabTrap, castle) \
    /* Hut */ \
    X(Hut, hut) \
    X(Ending, hut)

// clang-format on

// The subroutine scenes (BossScreen, GameQuitConfirm) and the title (TitleSequence) are called
// as functions by the scenes they serve and by the program's start; they are never handed over
// to, so they have no id.
enum class SceneId : std::uint8_t {
#define VORN_SCENE_ENUMERATOR(name, place) name,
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
#define VORN_SCENE_COUNT(name, place) +1
    VORN_SCENES(VORN_SCENE_COUNT)
#undef VORN_SCENE_COUNT
    ;

std::string_view scene_name(SceneId scene);

// Where in the game a scene stands, as a player would say it: the questions before the desert,
// the desert map, the arena and the three sites.
enum class Place : std::uint8_t { start, desert, arena, mountain, castle, hut };

Place place_of(SceneId scene);
// Where a place is, as a sentence says it: "in the desert", "at the start".
std::string_view place_name(Place place);

}  // namespace vorn::game
