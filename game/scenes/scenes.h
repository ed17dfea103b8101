#pragma once

#include <optional>

#include "game/game.h"
#include "game/scene_id.h"

// One function per scene. Each runs its scene and returns the hand-over to the next one; an empty
// result ends the program. The two subroutine scenes are called directly by the scenes they serve.
namespace vorn::game::scenes {

using Result = std::optional<Next>;

// Title: the animated picture on the graphics screen, ending on a blank 80-column text screen
void TitleSequence(Game& game);

// Program flow
void program_start(Game& game);
Result ColorQuestion(Game& game, Entry entry);
Result CreditsQuestion(Game& game, Entry entry);
Result CreditsRoll(Game& game, Entry entry);
Result StartQuestion(Game& game, Entry entry);
Result WelcomeRoll(Game& game, Entry entry);
Result TextColorMenu(Game& game, Entry entry);
Result ColorConfirm(Game& game, Entry entry);
Result QuitQuestion(Game& game, Entry entry);
Result Goodbye(Game& game, Entry entry);

// Desert map
Result GameStart(Game& game, Entry entry);
Result MapView(Game& game, Entry entry);
Result PositionReport(Game& game, Entry entry);
Result KeyWait(Game& game, Entry entry);
void BossScreen(Game& game);

// Arena
Result ArenaMenu(Game& game, Entry entry);
Result ArenaRound(Game& game, Entry entry);

// Mountain
Result MountainDoor(Game& game, Entry entry);
Result DoorOpening(Game& game, Entry entry);
Result MonsterFight(Game& game, Entry entry);
Result MonsterReplay(Game& game, Entry entry);
Result CaveCorridor(Game& game, Entry entry);
Result KeyChoice(Game& game, Entry entry);
// Returns empty when the player declined to quit, else the hand-over that ends the game.
Result GameQuitConfirm(Game& game);
Result RoundKeyTrap(Game& game, Entry entry);

// Gargoyle and pit
Result GargoyleRoom(Game& game, Entry entry);
Result GargoyleRetreat(Game& game, Entry entry);
Result GargoyleFight(Game& game, Entry entry);
Result TreasureRoom(Game& game, Entry entry);
Result PitBottom(Game& game, Entry entry);
Result Scavenge(Game& game, Entry entry);
Result HoleChoice(Game& game, Entry entry);
Result StoneTrap(Game& game, Entry entry);
Result ClimbOut(Game& game, Entry entry);

// Castle, right wing
Result CastleGate(Game& game, Entry entry);
Result CastleHall(Game& game, Entry entry);
Result JunkRoom(Game& game, Entry entry);
Result WallOpened(Game& game, Entry entry);
Result ShaftRoom(Game& game, Entry entry);
Result CaveCorner(Game& game, Entry entry);
Result LumpFight(Game& game, Entry entry);
Result BottomWord(Game& game, Entry entry);

// Castle, left wing
Result DiningRoom(Game& game, Entry entry);
Result ThroneSearch(Game& game, Entry entry);
Result Spiderwebs(Game& game, Entry entry);
Result SlabTrap(Game& game, Entry entry);

// Hut
Result Hut(Game& game, Entry entry);
Result Ending(Game& game, Entry entry);

}  // namespace vorn::game::scenes
