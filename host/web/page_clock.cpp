/*
 * Converts the page's shown time from fractional milliseconds to whole nanoseconds, dropping any
 * finer fraction.
 */
#include "host/web/page_clock.h"

#include "host/web/page.h"

namespace vorn::host {

PageClock::time_point PageClock::now() {
    const std::chrono::duration<double, std::milli> shown(page::shown_ms());
    return time_point(std::chrono::duration_cast<duration>(shown));
}

}  // namespace vorn::host
