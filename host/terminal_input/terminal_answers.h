#pragma once

#include <optional>

namespace vorn::host {

// The image id of the kitty graphics query; its answer names it.
constexpr int kitty_query_id = 31;

struct PixelSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// What a terminal has said of itself in answer to the graphics queries. Answers come in among
// the key presses and are taken out of them by the key decoder.
struct TerminalAnswers {
    int device_attributes = 0;             // how often the primary device attributes came
    bool sixel = false;                    // and listed sixel graphics
    bool kitty_graphics = false;           // the kitty graphics query was answered OK
    std::optional<PixelSize> cell;         // one character cell
    std::optional<PixelSize> text_area;    // the whole text area of the window
    std::optional<PixelSize> sixel_limit;  // the largest sixel image it shows
    bool sixel_cursor_mode = false;  // it knows the mode that leaves the cursor beside a sixel
                                     // image (private mode 8452), set or not

    friend bool operator==(const TerminalAnswers&, const TerminalAnswers&) = default;
};

}  // namespace vorn::host
