#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::host {

// What the environment says about the terminal: TERM, and TERM_PROGRAM and COLORTERM, which
// some terminals set (empty where unset).
struct TerminalNames {
    std::string_view term;
    std::string_view term_program;
    std::string_view colorterm;
};

// The terminfo entries to try for a terminal, nearest first: TERM itself; TERM without its
// suffixes of features ("foo-256color-bce", then "foo-256color", then "foo"); "xterm-256color"
// where the terminal is one that speaks xterm's protocol, by any of its names; "xterm" last.
// No name comes twice.
std::vector<std::string> terminal_type_candidates(const TerminalNames& names);

// The first of the candidates for which `has_entry` holds, or none.
std::optional<std::string> choose_terminal_type(
    const TerminalNames& names, const std::function<bool(const std::string&)>& has_entry);

// The line said after the game when it played with `played_as` for lack of an entry for `term`.
std::string played_as_note(std::string_view term, std::string_view played_as);
// Why the game cannot play when no candidate has an entry, and what to do instead.
std::string no_entry_refusal(std::string_view term);

}  // namespace vorn::host
