#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include "base/source_location.h"

#include "console/text_cell.h"

namespace vorn::console {

// Told about every cell write, clear and scroll, so that a graphics screen can draw the text grid
// as pixels at the moment it is written.
class CellObserver {
  public:
    virtual ~CellObserver() = default;
    virtual void cell_written(int row, int column, TextCell cell) = 0;
    virtual void screen_cleared() = 0;
    virtual void window_scrolled() = 0;
};

// The 25-row character screen with its cursor, colour and the fixed scroll window of rows 1-24.
// Rows and columns count from 1. Out-of-range arguments raise FatalError.
class TextScreen {
  public:
    static constexpr int rows = 25;
    static constexpr int window_bottom = 24;
    static constexpr int max_width = 80;
    static constexpr int zone_width = 14;

    TextScreen();

    void clear();
    void locate(int row, int column, vorn::SourceLocation where = vorn::SourceLocation::current());
    // Writes text at the cursor; a text that fits a row but not the rest of this one starts on
    // the next row.
    void print_text(std::string_view text);
    // Writes sign (blank or "-"), digits and one trailing blank, by the same rule as print_text.
    void print_number(long long value);
    void next_zone();
    void end_line();
    void set_color(int foreground, int background,
                   vorn::SourceLocation where = vorn::SourceLocation::current());
    void set_width(int columns, vorn::SourceLocation where = vorn::SourceLocation::current());

    // Writes a run of characters one by one, with no line-fit rule (prompts and echo).
    void write_run(std::string_view text);
    // Steps the cursor back one cell, blanks it and stays there (line editing).
    void rub_out();
    void show_cursor(bool shown);

    int width() const { return width_; }
    Attribute attribute() const { return attribute_; }
    int cursor_row() const { return row_; }
    int cursor_column() const { return column_; }
    bool wrap_pending() const { return wrap_pending_; }
    bool cursor_shown() const { return cursor_shown_; }
    const TextCell& cell(int row, int column) const { return cells_[index(row, column)]; }
    // The characters of a row, all `width` of them.
    std::string row_text(int row) const;
    // True when the row holds the continuation of a run of characters that ran past the last
    // column of the row above it, so that its text reads on from there.
    bool continues_above(int row) const { return continued_[static_cast<std::size_t>(row - 1)]; }
    // Grows with every change to what the screen shows; a front end redraws when it differs.
    std::uint64_t revision() const { return revision_; }
    // Grows with every clear, a fresh start included; a front end that writes the screen out as
    // a running text starts a new page when it differs.
    std::uint64_t clears() const { return clears_; }
    // Grows with every scroll of the window.
    std::uint64_t scrolls() const { return scrolls_; }

    void set_observer(CellObserver* observer) { observer_.observer = observer; }

  private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * max_width + (column - 1));
    }
    void write_char(std::uint8_t character, bool more_follow);
    void scroll_window();
    void fresh_start(int columns);

    std::array<TextCell, rows * max_width> cells_{};
    int width_ = max_width;
    Attribute attribute_ = default_attribute;
    int row_ = 1;
    int column_ = 1;
    bool wrap_pending_ = false;
    // The cursor came to column 1 by running past the last column of the row above, or will
    // when the pending scroll is made.
    bool wrapped_ = false;
    std::array<bool, rows> continued_{};
    bool cursor_shown_ = false;
    std::uint64_t revision_ = 0;
    std::uint64_t clears_ = 0;
    std::uint64_t scrolls_ = 0;
    // A copy of the screen is plain data: it tells no observer, and assigning to a screen keeps
    // its own.
    struct ObserverLink {
        CellObserver* observer = nullptr;
        ObserverLink() = default;
        ObserverLink(const ObserverLink&) {}
        ObserverLink& operator=(const ObserverLink&) { return *this; }
    };
    ObserverLink observer_;
};

}  // namespace vorn::console
