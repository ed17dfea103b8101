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

// The crisp placement: each frame pixel a block of whole output pixels, with no smooth step,
// so that no pixel is a blend. Of the whole-number enlargements that fit, the one whose shape is
// nearest 4:3 (the larger where two are as near), centred, with black around it. Both screens
// take the same area: the enlargement is chosen for the 640 x 200 pixels of the 80-column text
// screen, and a frame half as wide takes each of its pixels twice as wide. An output smaller
// than the frame gets place_frame's placement.
Placement place_frame_crisp(int frame_width, int frame_height, int output_width, int output_height,
                            int max_size);

}  // namespace vorn::host
