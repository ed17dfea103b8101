#pragma once

#include <string>

#include "host/terminal_pixels/pixel_image.h"

namespace vorn::host {

// The pixels of `image` inside `region` (which lies in it; empty gives nothing) as one sixel image
// (DCS ... ST) of the region's size, shown at the cursor. Every pixel is painted, in the PC
// colours, each colour register numbered by its PC colour.
std::string encode_sixel(const PixelImage& image, const Rect& region);

}  // namespace vorn::host
