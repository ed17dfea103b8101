#pragma once

#include <stdexcept>
#include <vector>

#include "game/random_generator.h"

namespace vorn::testing_support {

// A clock reading whose seeding makes the next throws of roll_die(n) come out as `outcomes`.
inline double seed_for(int n, const std::vector<int>& outcomes) {
    for (int i = 0; i < 10'000'000; ++i) {
        const double seed = 1000.0 + i * 0.001;
        game::RandomGenerator generator;
        generator.seed(seed);
        bool match = true;
        for (int want : outcomes)
            match = match && static_cast<int>(generator.next() * n) + 1 == want;
        if (match) return seed;
    }
    throw std::runtime_error("no seed gives those throws");
}

}  // namespace vorn::testing_support
