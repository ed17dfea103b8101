/*
 * Chooses the terminfo entry to play with and words the messages for when the terminal's own entry
 * is missing. terminal_type_candidates() builds an ordered list out of the three names from the
 * environment, and choose_terminal_type() puts it to the caller's test one by one, so the order of
 * the list decides the result. Names are compared in lower case, but go into the list as they were
 * spelled.
 */
#include "host/terminal/terminal_type.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/quote.h"

namespace vorn::host {

namespace {

// The suffixes terminfo's names add to a terminal's name for a variant of its features.
constexpr std::array<std::string_view, 24> feature_suffixes = {
    "256color",  "88color", "16color", "8color", "color", "direct", "direct16", "direct256",
    "truecolor", "24bit",   "bce",     "italic", "it",    "mono",   "m",        "s",
    "w",         "vb",      "rv",      "am",     "nam",   "na",     "nl",       "ns"};

// Terminals that speak xterm's protocol, as their names, TERM_PROGRAM or COLORTERM call them.
constexpr std::array<std::string_view, 10> xterm_speakers = {
    "xterm",   "kitty", "foot",    "alacritty", "wezterm",
    "ghostty", "iterm", "konsole", "gnome",     "vte"};

std::string lower(std::string_view text) {
    std::string lowered(text);
    // tolower() is undefined for negative values other than EOF, which a plain char above 127 may
    // be, hence the unsigned char.
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

bool names_xterm_speaker(std::string_view name) {
    const std::string lowered = lower(name);
    // A match anywhere in the name will do: "iTerm.app" is lowered to "iterm.app", which holds
    // "iterm".
    return std::any_of(xterm_speakers.begin(), xterm_speakers.end(), [&](std::string_view known) {
        return lowered.find(known) != std::string::npos;
    });
}

bool speaks_xterm(const TerminalNames& names) {
    const std::string colorterm = lower(names.colorterm);
    // Only terminals of xterm's kind say that they take 24-bit colours this way.
    if (colorterm == "truecolor" || colorterm == "24bit") return true;
    // COLORTERM is searched for names too, since it may hold one such as "gnome-terminal" instead
    // of a colour depth.
    return names_xterm_speaker(names.term) || names_xterm_speaker(names.term_program) ||
           names_xterm_speaker(names.colorterm);
}

std::string quoted(std::string_view text) {
    return "'" + quote(text) + "'";
}

}  // namespace

std::vector<std::string> terminal_type_candidates(const TerminalNames& names) {
    std::vector<std::string> candidates;
    // A repeated name keeps its first, nearer place: TERM "xterm" adds itself, and the last
    // add("xterm") below changes nothing.
    const auto add = [&candidates](std::string_view name) {
        if (name.empty()) return;
        if (std::find(candidates.begin(), candidates.end(), name) == candidates.end())
            candidates.emplace_back(name);
    };
    add(names.term);
    for (std::string_view name = names.term;;) {
        const std::size_t dash = name.rfind('-');
        // A dash at the very start would leave an empty name.
        if (dash == std::string_view::npos || dash == 0) break;
        const std::string suffix = lower(name.substr(dash + 1));
        // Stops at the first suffix that is no feature: "rxvt-unicode-256color" gives
        // "rxvt-unicode" and goes no further, since "unicode" is part of the terminal's name.
        if (std::find(feature_suffixes.begin(), feature_suffixes.end(), suffix) ==
            feature_suffixes.end())
            break;
        // `name` stays a view into names.term, while the list holds copies that outlive it.
        name = name.substr(0, dash);
        add(name);
    }
    if (speaks_xterm(names)) add("xterm-256color");
    add("xterm");
    return candidates;
}

std::optional<std::string> choose_terminal_type(
    const TerminalNames& names, const std::function<bool(const std::string&)>& has_entry) {
    for (const std::string& candidate : terminal_type_candidates(names))
        if (has_entry(candidate)) return candidate;
    return std::nullopt;
}

std::string played_as_note(std::string_view term, std::string_view played_as) {
    return "no terminfo entry for " + quoted(term) + "; played as " + quoted(played_as);
}

std::string no_entry_refusal(std::string_view term) {
    return "no terminfo entry for " + quoted(term) +
           " or any near it; try 'TERM=xterm-256color vorn' or 'vorn --plain'";
}

}  // namespace vorn::host
