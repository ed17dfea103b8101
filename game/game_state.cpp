/*
 * Tests the 64-bit position against the grid before narrowing it to indexes, row first.
 */
#include "game/game_state.h"

namespace vorn::game {

SiteCode GameState::site_at(long long x, long long y) const {
    if (x < 0 || x >= map_size || y < 0 || y >= map_size) return SiteCode::desert;
    return desert_map[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

}  // namespace vorn::game
