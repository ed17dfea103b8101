#pragma once

#include <vector>

namespace vorn::host {

// The signals whose default action ends the process and that come from outside the program's own
// code (a key, another process, a resource limit). A host ends the run through its normal path
// on each of them; the faults of a crash are not among them.
std::vector<int> ending_signals();

}  // namespace vorn::host
