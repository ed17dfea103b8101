/*
 * Edits one typed line and cuts an answer out of it. start empties the line and shows the prompt,
 * then feed changes the stored line and the screen together, key by key, until Enter; the finished
 * line stays stored until the next start.
 */
#include "console/line_input.h"

namespace vorn::console {

std::string answer_from_line(std::string_view line) {
    std::size_t at = line.find_first_not_of(" \t\n");
    if (at == std::string_view::npos) return {};
    line.remove_prefix(at);
    if (line.front() == '"') {
        line.remove_prefix(1);
        // Without a closing quote find returns npos, so substr keeps the whole rest.
        return std::string(line.substr(0, line.find('"')));
    }
    return std::string(line.substr(0, line.find(',')));
}

void LineInput::start(TextScreen& screen, std::string_view prompt) {
    line_.clear();
    screen.write_run(prompt);
    screen.write_run("? ");
    screen.show_cursor(true);
}

bool LineInput::feed(TextScreen& screen, Key key) {
    const bool rub_one =
        key.code == keys::backspace || (key.code == 0 && key.scan == keys::scan_left);
    if (key.code == keys::enter) {
        screen.show_cursor(false);
        screen.end_line();
        return true;
    }
    if (rub_one) {
        if (!line_.empty()) {
            line_.pop_back();
            screen.rub_out();
        }
    } else if (key.code == keys::escape) {
        for (; !line_.empty(); line_.pop_back())
            screen.rub_out();
    } else if (key.code != 0 && line_.size() < max_length) {
        // Keys without a code, other than left, and characters beyond max_length change nothing
        // and are not echoed.
        const char typed = static_cast<char>(key.code);
        line_ += typed;
        screen.write_run(std::string_view(&typed, 1));
    }
    return false;
}

std::string poll_key(KeyQueue& keys) {
    const auto key = keys.pop();
    if (!key) return {};
    if (key->code != 0) return std::string(1, static_cast<char>(key->code));
    return std::string{'\0', static_cast<char>(key->scan)};
}

}  // namespace vorn::console
