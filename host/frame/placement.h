#pragma once

namespace vorn::host {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// How a frame is shown in an output of a given size. The frame is first enlarged by whole
// numbers with each pixel copied, then scaled smoothly to `area`: the copies keep the pixels
// sharp, and the last small step keeps their sizes even.
struct Placement {
    Rect area;        // the largest 4:3 rectangle that fits, centred; the rest stays black
    int scale_x = 1;  // the whole-number enlargements, the least that reach the size of `area`,
    int scale_y = 1;  // as far as `max_size` allows

    friend bool operator==(const Placement&, const Placement&) = default;
};

// The placement of a frame of `frame_width` x `frame_height` pixels in an output of
// `output_width` x `output_height` pixels, with enlarged frames at most `max_size` pixels a side.
Placement place_frame(int frame_width, int frame_height, int output_width, int output_height,
                      int max_size);

}  // namespace vorn::host
