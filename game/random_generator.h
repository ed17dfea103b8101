#pragma once

#include <cstdint>

namespace vorn::game {

// The game's own uniform generator. Seeding from the same clock reading always gives the same
// sequence, which the monster fight's re-seeding relies on.
class RandomGenerator {
  public:
    void seed(double seconds_since_midnight);
    // A uniform number in [0, 1).
    double next();

  private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace vorn::game
