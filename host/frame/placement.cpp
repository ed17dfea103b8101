/*
 * Computes where a frame goes in the output and by what whole numbers its pixels are enlarged.
 * place_frame fits a 4:3 area by integer arithmetic and picks enlargements to reach it, while
 * place_frame_crisp searches the enlargements that fit and falls back on place_frame when none
 * does.
 */
#include "host/frame/placement.h"

#include <algorithm>
#include <limits>

#include "host/frame/frame.h"

namespace vorn::host {

namespace {

int scale_for(int frame, int area, int max_size) {
    // Rounded up so that the copies cover the area: 200 rows for 1080 give 6, not 5. The cap may
    // then lower it, but never below 1.
    const int reach = (area + frame - 1) / frame;
    return std::max(1, std::min(reach, max_size / frame));
}

}  // namespace

Placement place_frame(int frame_width, int frame_height, int output_width, int output_height,
                      int max_size) {
    Placement placement;
    Rect& area = placement.area;
    // Cross-multiplied to compare the shape with 4:3 without fractions. An output of 1920 x 1080
    // gives 5760 >= 4320, so the height limits and the area is 1440 x 1080.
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

Placement place_frame_crisp(int frame_width, int frame_height, int output_width, int output_height,
                            int max_size) {
    // The text screen's pixels, which every frame's width divides.
    constexpr int screen_width = 80 * cell_pixels;
    // A frame 320 wide gets 2 and one 640 wide gets 1, so both search with the same unit width and
    // end with the same area.
    const int across =
        frame_width > 0 && screen_width % frame_width == 0 ? screen_width / frame_width : 1;
    const int unit_width = frame_width * across;
    const int most_x = std::min(output_width, max_size) / unit_width;
    const int most_y = frame_height > 0 ? std::min(output_height, max_size) / frame_height : 0;
    if (most_x < 1 || most_y < 1)
        return place_frame(frame_width, frame_height, output_width, output_height, max_size);
    int best_x = 0;
    int best_y = 0;
    double best_error = std::numeric_limits<double>::infinity();
    for (int x = 1; x <= most_x; ++x) {
        for (int y = 1; y <= most_y; ++y) {
            // How far the shape is from 4:3, as a ratio either way.
            const double ratio = static_cast<double>(x * unit_width) * 3 / (y * frame_height * 4);
            // 1 is exactly 4:3, and too wide or too tall by the same factor counts the same. For
            // 640 x 200 in 1920 x 1080, with a large enough `max_size`, x 2 and y 5 win at about
            // 1.04, giving 1280 x 1000.
            const double error = std::max(ratio, 1 / ratio);
            // The small margin keeps rounding in the division from deciding between equal shapes,
            // which go by size instead.
            const bool nearer = error < best_error - 1e-9;
            const bool as_near_and_larger = error < best_error + 1e-9 && x * y > best_x * best_y;
            if (nearer || as_near_and_larger) {
                best_x = x;
                best_y = y;
                best_error = error;
            }
        }
    }
    Placement placement;
    placement.scale_x = best_x * across;
    placement.scale_y = best_y;
    Rect& area = placement.area;
    area.width = frame_width * placement.scale_x;
    area.height = frame_height * placement.scale_y;
    area.x = (output_width - area.width) / 2;
    area.y = (output_height - area.height) / 2;
    return placement;
}

}  // namespace vorn::host
