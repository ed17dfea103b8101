#pragma once

namespace vorn::host {

// The local time of day in seconds since midnight, fraction included.
double local_seconds_since_midnight();

}  // namespace vorn::host
