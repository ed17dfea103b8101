#include "host/plain/plain_view.h"

#include <algorithm>

#include "console/line_input.h"
#include "host/common/cp437.h"

namespace vorn::host {

namespace {

// The codes whose glyph is a blank.
bool blank(char code) {
    return code == ' ' || code == '\0';
}

std::string trimmed(std::string text) {
    std::size_t end = text.size();
    while (end > 0 && blank(text[end - 1]))
        --end;
    text.resize(end);
    return text;
}

}  // namespace

PlainView::Rows PlainView::rows_of(const console::TextScreen& screen) {
    Rows rows;
    for (int row = 1; row <= console::TextScreen::rows; ++row) {
        int end = screen.width();
        while (end > 0 && blank(static_cast<char>(screen.cell(row, end).character)))
            --end;
        std::string& text = rows[static_cast<std::size_t>(row - 1)];
        text.resize(static_cast<std::size_t>(end));
        for (int column = 1; column <= end; ++column)
            text[static_cast<std::size_t>(column - 1)] =
                static_cast<char>(screen.cell(row, column).character);
    }
    return rows;
}

std::string PlainView::encode(const std::string& codes) const {
    std::string out;
    for (const char code : codes) {
        // Every glyph lies at U+0020 or above, so no control byte can come out.
        const char32_t glyph = cp437_glyph(static_cast<std::uint8_t>(code));
        if (utf8_)
            append_utf8(out, glyph);
        else
            out += glyph < 0x7F ? static_cast<char>(glyph) : '?';
    }
    return out;
}

void PlainView::begin_text(std::string& out) {
    if (page_break_ && started_) out += '\n';
    page_break_ = false;
    started_ = true;
}

void PlainView::add_lines(std::string& out, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    begin_text(out);
    for (const std::string& line : lines)
        out += encode(line) + '\n';
}

void PlainView::finish_page() {
    std::vector<std::string> lines;
    for (std::size_t row = 0; row < seen_.size(); ++row)
        if (!seen_[row].empty() && seen_[row] != known_[row]) lines.push_back(seen_[row]);
    if (lines != last_page_) {
        add_lines(pending_, lines);
        if (!lines.empty()) last_page_ = std::move(lines);
    }
    known_ = Rows{};
    page_break_ = true;
}

void PlainView::scroll_known(std::uint64_t scrolls) {
    // What the reader knows moved up with the window, so that only new rows count as changed.
    constexpr auto window = static_cast<std::size_t>(console::TextScreen::window_bottom);
    const auto by = static_cast<std::size_t>(std::min<std::uint64_t>(scrolls, window));
    if (by == 0) return;
    std::move(known_.begin() + static_cast<std::ptrdiff_t>(by),
              known_.begin() + static_cast<std::ptrdiff_t>(window), known_.begin());
    std::fill(known_.begin() + static_cast<std::ptrdiff_t>(window - by),
              known_.begin() + static_cast<std::ptrdiff_t>(window), std::string());
}

void PlainView::observe(const Display& display) {
    const console::TextScreen& screen = display.text;
    if (seen_any_ && screen.clears() != seen_clears_) {
        // The page shown at the last wait has been cleared away: what the reader was not told of
        // it is given before anything newer.
        finish_page();
    } else if (seen_any_) {
        scroll_known(screen.scrolls() - seen_scrolls_);
    }
    seen_ = rows_of(screen);
    seen_clears_ = screen.clears();
    seen_scrolls_ = screen.scrolls();
    seen_any_ = true;
}

std::string PlainView::at_input(const Display& display) {
    observe(display);
    const console::TextScreen& screen = display.text;
    const bool question = screen.cursor_shown();
    const auto prompt_row = static_cast<std::size_t>(screen.cursor_row() - 1);
    std::vector<std::string> lines;
    for (std::size_t row = 0; row < seen_.size(); ++row)
        if ((!question || row != prompt_row) && !seen_[row].empty() && seen_[row] != known_[row])
            lines.push_back(seen_[row]);
    std::optional<std::string> prompt;
    if (question)
        prompt = screen.row_text(screen.cursor_row())
                     .substr(0, static_cast<std::size_t>(screen.cursor_column() - 1));

    std::string out;
    // A prompt already open and still the same stays as it is.
    if (!pending_.empty() || !lines.empty() || prompt != open_prompt_) out += close_line();
    out += pending_;
    pending_.clear();
    last_page_.clear();
    add_lines(out, lines);
    if (prompt && prompt != open_prompt_) {
        if (lines.empty()) begin_text(out);
        out += encode(*prompt);
        open_prompt_ = prompt;
    }
    known_ = seen_;
    if (prompt) known_[prompt_row] = trimmed(*prompt);
    return out;
}

std::string PlainView::given(const Display& display, const std::vector<console::Key>& keys) {
    std::string echo;
    const auto add = [&](console::Key key) {
        if (key.code == console::keys::enter)
            echo += '\n';
        else if (key.code >= 0x20)
            echo += encode(std::string(1, static_cast<char>(key.code)));
    };
    started_ = true;
    if (!display.text.cursor_shown()) {
        // The keys of one line at the map, an empty line standing for Enter.
        for (const console::Key key : keys)
            if (key.code != console::keys::enter) add(key);
        open_prompt_.reset();
        return echo + '\n';
    }
    // The game echoes the line on its screen up to Enter; what the reader has seen is that echo.
    // Without an Enter the line stays open, its prompt now ending after the keys.
    console::TextScreen echoed = display.text;
    console::LineInput input;
    bool entered = false;
    for (const console::Key key : keys) {
        add(key);
        if ((entered = input.feed(echoed, key))) break;
    }
    known_ = seen_ = rows_of(echoed);
    seen_scrolls_ = echoed.scrolls();
    if (entered)
        open_prompt_.reset();
    else
        open_prompt_ = echoed.row_text(echoed.cursor_row())
                           .substr(0, static_cast<std::size_t>(echoed.cursor_column() - 1));
    return echo;
}

std::string PlainView::close_line() {
    if (!open_prompt_) return {};
    open_prompt_.reset();
    return "\n";
}

}  // namespace vorn::host
