#include "host/frame/placement.h"

#include <algorithm>

namespace vorn::host {

namespace {

int scale_for(int frame, int area, int max_size) {
    const int reach = (area + frame - 1) / frame;
    return std::max(1, std::min(reach, max_size / frame));
}

}  // namespace

Placement place_frame(int frame_width, int frame_height, int output_width, int output_height,
                      int max_size) {
    Placement placement;
    Rect& area = placement.area;
    if (output_width * 3 >= output_height * 4) {
        area.height = output_height;
        area.width = (output_height * 8 + 3) / 6;  // 4/3 of the height, rounded
    } else {
        area.width = output_width;
        area.height = (output_width * 6 + 4) / 8;  // 3/4 of the width, rounded
    }
    area.x = (output_width - area.width) / 2;
    area.y = (output_height - area.height) / 2;
    placement.scale_x = scale_for(frame_width, area.width, max_size);
    placement.scale_y = scale_for(frame_height, area.height, max_size);
    return placement;
}

}  // namespace vorn::host
