/*
 * Has the tick sides it owns choose again at the moment the replay hands the game over.
 */
#include "app/keeping/handed_over_tick_side.h"

namespace vorn::app {

HandedOverTickSide::HandedOverTickSide(host::ReplayHost& replay,
                                       std::unique_ptr<host::TickSides> sides)
    : replay_(replay), sides_(std::move(sides)) {
    replay_.set_hand_over([this] { sides_->choose_again(); });
}

HandedOverTickSide::~HandedOverTickSide() {
    // The callback reaches `sides_` through `this`, so it goes first.
    replay_.set_hand_over(nullptr);
}

}  // namespace vorn::app
