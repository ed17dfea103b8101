#include "game/random_generator.h"

#include <cstring>

namespace vorn::game {

namespace {

// splitmix64: spreads nearby seeds (clock readings a fraction of a second apart) over the
// whole state space.
std::uint64_t mix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void RandomGenerator::seed(double seconds_since_midnight) {
    static_assert(sizeof state_ == sizeof seconds_since_midnight);
    std::memcpy(&state_, &seconds_since_midnight, sizeof state_);
}

double RandomGenerator::next() {
    return static_cast<double>(mix(state_) >> 11) * 0x1.0p-53;
}

}  // namespace vorn::game
