#include "host/plain_view/plain_view.h"

#include <algorithm>

#include "console/line_input.h"
#include "host/common/cp437.h"

namespace vorn::host {

namespace {

using console::Key;
using console::TextScreen;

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

// A key that types a character the listener can read; the others edit the line or end it.
bool printable(Key key) {
    return key.code >= 0x20;
}

// How many characters of the cursor's row stand before the cursor. With a scroll pending the
// cursor stands, in effect, past the last column.
std::size_t cursor_end(const TextScreen& screen) {
    return static_cast<std::size_t>(screen.wrap_pending() ? screen.width()
                                                          : screen.cursor_column() - 1);
}

template <typename Rows>
std::vector<std::string> texts_of(const Rows& rows) {
    std::vector<std::string> texts;
    for (const std::string& row : rows)
        if (!row.empty()) texts.push_back(row);
    return texts;
}

}  // namespace

std::string PlainView::utf8(char32_t glyph) {
    std::string bytes;
    append_utf8(bytes, glyph);
    return bytes;
}

PlainView::PlainView(const Encoding& encoding) {
    for (std::size_t code = 0; code < glyphs_.size(); ++code) {
        std::string bytes = encoding(cp437_glyph(static_cast<std::uint8_t>(code)));
        const bool control = std::any_of(bytes.begin(), bytes.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        glyphs_[code] = bytes.empty() || control ? "?" : std::move(bytes);
    }
}

PlainView::Rows PlainView::rows_of(const TextScreen& screen) {
    Rows rows;
    for (int row = 1; row <= TextScreen::rows; ++row)
        rows[static_cast<std::size_t>(row - 1)] = trimmed(screen.row_text(row));
    return rows;
}

std::vector<PlainView::Line> PlainView::lines_of(const TextScreen& screen) {
    std::vector<Line> lines;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        const auto at = static_cast<std::size_t>(row - 1);
        if (!lines.empty() && screen.continues_above(row)) {
            lines.back().last = at;
            lines.back().text += screen.row_text(row);
        } else {
            lines.push_back({at, at, screen.row_text(row)});
        }
    }
    for (Line& line : lines)
        line.text = trimmed(std::move(line.text));
    return lines;
}

std::string PlainView::up_to_cursor(const TextScreen& screen, const Line& line) {
    const int cursor_row = screen.cursor_row();
    std::string text;
    for (auto row = static_cast<int>(line.first) + 1; row < cursor_row; ++row)
        text += screen.row_text(row);
    text += screen.row_text(cursor_row).substr(0, cursor_end(screen));
    return text;
}

bool PlainView::drawn_again(const Rows& rows) const {
    bool kept = false;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (heard_[row].empty()) continue;
        // A row heard that is now blank would be lost to a listener who keeps the old screen.
        if (rows[row].empty()) return false;
        kept = kept || rows[row] == heard_[row];
    }
    return kept;
}

void PlainView::scroll_heard(std::uint64_t scrolls) {
    // What the listener heard moved up with the window, so that only new rows count as changed.
    constexpr auto window = static_cast<std::size_t>(TextScreen::window_bottom);
    const auto by = static_cast<std::size_t>(std::min<std::uint64_t>(scrolls, window));
    if (by == 0) return;
    std::move(heard_.begin() + static_cast<std::ptrdiff_t>(by),
              heard_.begin() + static_cast<std::ptrdiff_t>(window), heard_.begin());
    std::fill(heard_.begin() + static_cast<std::ptrdiff_t>(window - by),
              heard_.begin() + static_cast<std::ptrdiff_t>(window), std::string());
}

std::string PlainView::encode(const std::string& codes) const {
    std::string out;
    for (const char code : codes)
        out += glyphs_[static_cast<std::uint8_t>(code)];
    return out;
}

std::string PlainView::update(const Display& display) {
    const TextScreen& screen = display.text;
    const bool cleared = seen_any_ && screen.clears() != clears_;
    if (seen_any_ && !cleared) scroll_heard(screen.scrolls() - scrolls_);
    clears_ = screen.clears();
    scrolls_ = screen.scrolls();
    seen_any_ = true;

    Rows now = rows_of(screen);
    std::vector<Line> lines = lines_of(screen);
    std::optional<std::string> prompt;
    if (screen.cursor_shown()) {
        const auto row = static_cast<std::size_t>(screen.cursor_row() - 1);
        const auto line = std::find_if(lines.begin(), lines.end(), [row](const Line& l) {
            return l.first <= row && row <= l.last;
        });
        prompt = up_to_cursor(screen, *line);
        // Of the prompt's own row the listener hears what stands before the cursor; older
        // typing after it is not part of the question.
        now[row] = trimmed(screen.row_text(screen.cursor_row()).substr(0, cursor_end(screen)));
        lines.erase(line);
    }

    if (cleared) {
        if (texts_of(now) == texts_of(heard_)) {
            // The same lines on other rows, as a line rising up the screen: nothing new to hear.
            heard_ = now;
        } else if (!drawn_again(now)) {
            break_due_ = true;
            heard_ = Rows{};
        }
    }

    std::string text;
    for (const Line& line : lines) {
        bool changed = false;
        for (std::size_t row = line.first; row <= line.last; ++row)
            changed = changed || now[row] != heard_[row];
        if (changed && !line.text.empty()) text += encode(line.text) + '\n';
    }
    heard_ = now;

    if (text.empty() && (!prompt || prompt == open_prompt_)) return {};
    std::string out = close_line();
    if (break_due_ && started_) out += '\n';
    break_due_ = false;
    started_ = true;
    out += text;
    if (prompt) {
        out += encode(*prompt);
        open_prompt_ = prompt;
    }
    return out;
}

std::string PlainView::given(const Display& display, const std::vector<Key>& keys,
                             bool terminal_echoed) {
    started_ = true;
    if (!display.text.cursor_shown()) {
        // The keys of one line at the map, an empty line standing for Enter.
        open_prompt_.reset();
        if (terminal_echoed) return {};
        std::string echo;
        for (const Key key : keys)
            if (printable(key)) echo += glyphs_[key.code];
        return echo + '\n';
    }
    // The game edits and echoes the line on its screen; the listener hears the line as it stands
    // there when Enter ends it, or after the last key.
    TextScreen screen = display.text;
    console::LineInput input;
    bool entered = false;
    bool edited = false;
    std::string shown;
    const auto question_line = [&screen] {
        const auto row = static_cast<std::size_t>(screen.cursor_row() - 1);
        for (const Line& line : lines_of(screen))
            if (line.first <= row && row <= line.last) return up_to_cursor(screen, line);
        return std::string();
    };
    for (const Key key : keys) {
        if (key.code == console::keys::enter) {
            shown = question_line();
            entered = input.feed(screen, key);
            break;
        }
        edited = edited || !printable(key);
        input.feed(screen, key);
    }
    if (!entered) shown = question_line();
    heard_ = rows_of(screen);
    scrolls_ = screen.scrolls();

    std::string out;
    if (terminal_echoed) {
        // The terminal showed the keys as they were typed; where they edited the line, the
        // line as the game took it follows on a line of its own.
        if (edited && entered) out = encode(shown) + '\n';
    } else {
        const std::string written = open_prompt_.value_or(std::string());
        if (shown.compare(0, written.size(), written) == 0)
            out = encode(shown.substr(written.size()));
        else
            out = (open_prompt_ ? "\n" : "") + encode(shown);
        if (entered) out += '\n';
    }
    if (entered)
        open_prompt_.reset();
    else
        open_prompt_ = shown;
    return out;
}

std::string PlainView::close_line() {
    if (!open_prompt_) return {};
    open_prompt_.reset();
    return "\n";
}

std::string PlainView::prompt_again() const {
    return open_prompt_ ? encode(*open_prompt_) : std::string();
}

}  // namespace vorn::host
