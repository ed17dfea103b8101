#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::host {

// The window's size is a whole multiple of this 4:3 unit, and never smaller than it.
constexpr int window_unit_width = 320;
constexpr int window_unit_height = 240;

struct WindowSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The size of a window that nothing is remembered for: the largest whole multiple of the unit
// within three quarters of the usable display's width and height, and the unit where none fits.
WindowSize default_window_size(WindowSize usable);

// `remembered` brought within the usable display and no smaller than the unit.
WindowSize restored_window_size(WindowSize remembered, WindowSize usable);

// What the window keeps between runs, in the player's state folder.
struct RememberedWindow {
    std::optional<WindowSize> size;  // as last left, out of full screen
    bool fullscreen = false;
    bool muted = false;

    friend bool operator==(const RememberedWindow&, const RememberedWindow&) = default;
};

// Reads lines "size WIDTHxHEIGHT", "fullscreen yes|no" and "mute yes|no"; a line that does not
// read so, or a size outside what a screen can hold, leaves its setting as it was.
RememberedWindow parse_remembered_window(std::string_view text);
std::string remembered_window_text(const RememberedWindow& remembered);

// What the state folder's file holds, or nothing remembered where it cannot be read.
RememberedWindow recall_window();
// Writes it there; a folder or file that cannot be written keeps nothing and says nothing.
void remember_window(const RememberedWindow& remembered);

}  // namespace vorn::host
