/*
 * Splits the real-time clock into local hours, minutes and seconds and adds them up: 01:02:03.5
 * gives 3723.5.
 */
#include "host/common/local_time.h"

#include <ctime>

namespace vorn::host {

double local_seconds_since_midnight() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace vorn::host
