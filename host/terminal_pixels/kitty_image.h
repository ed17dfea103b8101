#pragma once

#include <string>

#include "host/terminal_pixels/pixel_image.h"

namespace vorn::host {

// `image` as an image of the kitty graphics protocol with id `id`, sent and shown at the
// cursor without moving it, in chunks. Sent again with the same id, it replaces the image in
// place. The pixels go as zlib-compressed RGB; the terminal is asked not to answer.
std::string encode_kitty(const PixelImage& image, int id);

// Takes the image `id` off the screen and frees it.
std::string delete_kitty(int id);

}  // namespace vorn::host
