/*
 * Keeps a grid of character cells with a cursor and scrolls rows 1-24, leaving row 25 in place.
 * Printed text goes through write_run to write_char, which stores the cell, moves the cursor and
 * scrolls when needed. A run that ends exactly in the last column of row 24 or 25 leaves its
 * scroll pending, and later cursor moves and writes must settle that. Cell changes raise the
 * revision and reach the observer, if one is set, after the grid is updated.
 */
#include "console/text_screen.h"

#include <algorithm>
#include <string>

#include "base/fatal_error.h"

namespace vorn::console {

namespace {

std::string call_text(const char* name, int a, int b) {
    return std::string(name) + "(" + std::to_string(a) + ", " + std::to_string(b) + ")";
}

}  // namespace

TextScreen::TextScreen() {
    fresh_start(max_width);
}

void TextScreen::clear() {
    // All 80 stored columns are blanked even at width 40, in the current colours.
    std::fill(cells_.begin(), cells_.end(), TextCell{' ', attribute_});
    continued_ = {};
    row_ = 1;
    column_ = 1;
    wrap_pending_ = false;
    wrapped_ = false;
    ++revision_;
    ++clears_;
    if (observer_.observer) observer_.observer->screen_cleared();
}

void TextScreen::locate(int row, int column, vorn::SourceLocation where) {
    if (row < 1 || row > rows || column < 1 || column > width_)
        throw FatalError(call_text("locate", row, column), where);
    row_ = row;
    column_ = column;
    wrap_pending_ = false;
    wrapped_ = false;
    ++revision_;
}

void TextScreen::print_text(std::string_view text) {
    const int n = static_cast<int>(text.size());
    if (n == 0) return;
    // With a scroll pending the cursor stands, in effect, one column past the last.
    const int column = wrap_pending_ ? width_ + 1 : column_;
    // At width 80, five characters at column 76 end at 80 and fit; at column 77 they would end at
    // 81, so they start on the next row. A text longer than a row is written from here.
    if (column + n - 1 > width_ && n <= width_) end_line();
    write_run(text);
}

void TextScreen::print_number(long long value) {
    std::string text = value < 0 ? "-" : " ";
    // Negating as unsigned also works for the lowest long long, whose magnitude does not fit the
    // signed type.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    text += std::to_string(magnitude);
    text += ' ';
    print_text(text);
}

void TextScreen::next_zone() {
    const int p = (wrap_pending_ ? width_ + 1 : column_) - 1;
    // Offsets count from 0: column 15 gives p = 14 and t = 28, so 14 blanks. At width 80, offset
    // 56 gives t = 70, and 84 is not below 80, so the line ends.
    const int t = (p / zone_width + 1) * zone_width;
    if (t + zone_width < width_) {
        write_run(std::string(static_cast<std::size_t>(t - p), ' '));
    } else {
        end_line();
    }
}

void TextScreen::end_line() {
    // A pending scroll counts as this line's end: it is made once, with no further step down.
    if (row_ <= window_bottom - 1 && !wrap_pending_) {
        ++row_;
        column_ = 1;
    } else {
        scroll_window();
        row_ = window_bottom;
        column_ = 1;
        wrap_pending_ = false;
    }
    wrapped_ = false;
    ++revision_;
}

void TextScreen::set_color(int foreground, int background, vorn::SourceLocation where) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
        throw FatalError(call_text("set_color", foreground, background), where);
    Attribute a = attribute_ & 0x70;
    a |= static_cast<Attribute>(foreground & 0x0F);
    if (foreground >= 16) a |= 0x80;
    // For example, set_color(20, 9) gives foreground 4 with blink and background 1: 0x94.
    a = static_cast<Attribute>((a & 0x8F) | ((background % 8) << 4));
    attribute_ = a;
}

void TextScreen::set_width(int columns, vorn::SourceLocation where) {
    if (columns != 40 && columns != 80)
        throw FatalError("set_width(" + std::to_string(columns) + ")", where);
    if (columns != width_) fresh_start(columns);
}

void TextScreen::write_run(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        write_char(static_cast<std::uint8_t>(text[i]), i + 1 < text.size());
}

void TextScreen::rub_out() {
    // The pending position is one past the last column, so stepping back lands on the last cell.
    if (wrap_pending_) {
        wrap_pending_ = false;
        column_ = width_;
    } else if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        --row_;
        column_ = width_;
    }
    wrapped_ = false;
    const TextCell blank{' ', attribute_};
    cells_[index(row_, column_)] = blank;
    ++revision_;
    if (observer_.observer) observer_.observer->cell_written(row_, column_, blank);
}

void TextScreen::show_cursor(bool shown) {
    if (cursor_shown_ == shown) return;
    cursor_shown_ = shown;
    ++revision_;
}

std::string TextScreen::row_text(int row) const {
    std::string text;
    text.reserve(static_cast<std::size_t>(width_));
    for (int column = 1; column <= width_; ++column)
        text += static_cast<char>(cell(row, column).character);
    return text;
}

void TextScreen::write_char(std::uint8_t character, bool more_follow) {
    if (wrap_pending_) {
        scroll_window();
        row_ = window_bottom;
        column_ = 1;
        wrap_pending_ = false;
    }
    if (column_ == 1) continued_[static_cast<std::size_t>(row_ - 1)] = wrapped_;
    wrapped_ = false;
    const TextCell written{character, attribute_};
    cells_[index(row_, column_)] = written;
    ++revision_;
    if (observer_.observer) observer_.observer->cell_written(row_, column_, written);
    if (++column_ <= width_) return;
    // Only a run that goes on from row 24 continues on the row below it; one from row 25 goes
    // on at row 24, above it.
    wrapped_ = row_ <= window_bottom;
    // On row 24 or 25 the scroll is made at once only if more characters follow; otherwise it
    // waits, so text that just fills the row does not move yet.
    if (row_ < window_bottom) {
        ++row_;
        column_ = 1;
    } else if (more_follow) {
        scroll_window();
        row_ = window_bottom;
        column_ = 1;
    } else {
        row_ = window_bottom;
        column_ = width_;
        wrap_pending_ = true;
    }
}

void TextScreen::scroll_window() {
    // Rows lie max_width cells apart at either width.
    const auto row_start = [this](int row) { return cells_.begin() + (row - 1) * max_width; };
    std::copy(row_start(2), row_start(window_bottom + 1), row_start(1));
    std::fill(row_start(window_bottom), row_start(window_bottom + 1), TextCell{' ', attribute_});
    std::copy(continued_.begin() + 1, continued_.begin() + window_bottom, continued_.begin());
    // Row 1 now has nothing above it, and row 24 is blank.
    continued_[0] = false;
    continued_[window_bottom - 1] = false;
    ++revision_;
    ++scrolls_;
    if (observer_.observer) observer_.observer->window_scrolled();
}

void TextScreen::fresh_start(int columns) {
    width_ = columns;
    // Must come before clear(), which fills the cells with this attribute.
    attribute_ = default_attribute;
    clear();
}

}  // namespace vorn::console
