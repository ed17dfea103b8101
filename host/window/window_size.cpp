/*
 * Works out how large the window opens and turns what is remembered of it into text and back.
 * recall_window reads the state file and parses it, and remember_window formats the settings and
 * writes them under the same name. Parsing and formatting must agree on the line names and on the
 * form of the values, or a setting is lost between runs.
 */
#include "host/window/window_size.h"

#include <algorithm>
#include <charconv>

#include "host/state/state_folder.h"

namespace vorn::host {

namespace {

constexpr std::string_view file_name = "window";
// Far more than the file ever holds; a longer file is read no further.
constexpr std::size_t longest_file = 4096;
// No screen is larger than this many pixels a side.
constexpr int largest_side = 32768;

// The whole text must be the number: "640 " stops short of the end and fails, as do an empty text,
// a leading plus and a value too large for int.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Splits at the first x, so "640x480x2" fails on its second part, "480x2".
std::optional<WindowSize> size_of(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = number(text.substr(0, x));
    const auto height = number(text.substr(x + 1));
    if (!width || !height || *width < window_unit_width || *height < window_unit_height ||
        *width > largest_side || *height > largest_side)
        return std::nullopt;
    return WindowSize{*width, *height};
}

std::optional<bool> yes_or_no(std::string_view text) {
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

}  // namespace

WindowSize default_window_size(WindowSize usable) {
    // With 1920 by 1080 usable, the width allows 1440 / 320 = 4 and the height 810 / 240 = 3, so
    // the scale is 3 and the window 960 by 720.
    const int scale = std::max(1, std::min(usable.width * 3 / 4 / window_unit_width,
                                           usable.height * 3 / 4 / window_unit_height));
    return {window_unit_width * scale, window_unit_height * scale};
}

WindowSize restored_window_size(WindowSize remembered, WindowSize usable) {
    const auto within = [](int wanted, int available, int least) {
        // The least size is applied last and wins over a smaller display. An available size of
        // zero or less sets no upper limit.
        return std::max(least, available > 0 ? std::min(wanted, available) : wanted);
    };
    return {within(remembered.width, usable.width, window_unit_width),
            within(remembered.height, usable.height, window_unit_height)};
}

RememberedWindow parse_remembered_window(std::string_view text) {
    RememberedWindow remembered;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may lack its newline; then end + 1 would lie past the text, which
        // remove_prefix must not be given.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, blank);
        const std::string_view value = line.substr(blank + 1);
        if (name == "size") {
            // A bad value changes nothing, so of several lines with one name the last readable one
            // counts.
            if (const auto size = size_of(value)) remembered.size = size;
        } else if (name == "fullscreen") {
            if (const auto on = yes_or_no(value)) remembered.fullscreen = *on;
        } else if (name == "mute") {
            if (const auto on = yes_or_no(value)) remembered.muted = *on;
        }
    }
    return remembered;
}

std::string remembered_window_text(const RememberedWindow& remembered) {
    std::string text;
    // Without a size the line is left out, and parsing the text gives no size again.
    if (remembered.size)
        text += "size " + std::to_string(remembered.size->width) + "x" +
                std::to_string(remembered.size->height) + "\n";
    text += std::string("fullscreen ") + (remembered.fullscreen ? "yes" : "no") + "\n";
    text += std::string("mute ") + (remembered.muted ? "yes" : "no") + "\n";
    return text;
}

RememberedWindow recall_window() {
    const auto text = read_state_file(file_name, longest_file);
    return text ? parse_remembered_window(*text) : RememberedWindow{};
}

void remember_window(const RememberedWindow& remembered) {
    write_state_file(file_name, remembered_window_text(remembered));
}

}  // namespace vorn::host
