#pragma once

namespace vorn::host {

// Opens /dev/null onto each of the standard descriptors 0, 1 and 2 that is closed, so that no
// descriptor the program opens later can take one of their numbers (and be read as input, or
// have stray messages written into it). False when one cannot be opened.
bool open_standard_descriptors();

}  // namespace vorn::host
