#pragma once

#include <chrono>

namespace vorn::host {

// The game's clock in a web page: the time the page has been shown. It stands still while the
// page is hidden, so that the game's pauses and tunes stop there and go on from where they were.
struct PageClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<PageClock>;
    static constexpr bool is_steady = true;

    static time_point now();
};

}  // namespace vorn::host
