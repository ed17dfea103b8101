/*
 * Turns the command line into options to run with, or into a finished answer: the help, the
 * version or a refusal, each with its text and exit status. Parsing only fills in the result, and
 * printing is left to a separate step. Both programs share one set of options, less one for the
 * window, and the refusals are worded here from the state getopt_long leaves behind.
 */
#include "app/launch/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/quote.h"
#include "host/tick_sides/tick_sides.h"

namespace vorn::app {

namespace {

// The values getopt_long returns. `help` is the letter itself, so that -h and --help reach the
// same case; the others count up from 256, beyond any single character, so that none can be taken
// for a short option or for the '?' of a refusal.
enum Choice : int {
    help = 'h',
    version = 256,
    mute,
    plain,
    fast,
    record,
    replay,
    no_save,
    go_on,
    afresh
};

const char* name_of(Frontend frontend) {
    return frontend == Frontend::terminal ? "vorn" : "vorn-window";
}

std::string help_text(Frontend frontend) {
    const bool terminal = frontend == Frontend::terminal;
    std::string text = std::string("Usage: ") + name_of(frontend) + " [OPTION]...\n";
    text += terminal ? "A small text adventure in the desert, in the terminal.\n"
                     : "A small text adventure in the desert, in a window of its own.\n";
    text += "\n";
    if (terminal)
        text +=
            "      --plain          play as plain lines of text: for screen readers, dumb\n"
            "                       terminals and pipes (chosen by itself where TERM is dumb\n"
            "                       or unset, or input or output is not a terminal)\n";
    text +=
        "      --mute           open no sound device\n"
        "      --continue       go on with the game left last time, without asking\n"
        "      --new            start a new game, keeping the one left as game.keys.1\n"
        "      --no-save        keep nothing of this game to continue (also VORN_SAVE=0)\n"
        "      --record FILE    write every key and clock reading of the game to FILE,\n"
        "                       replacing a file that is there\n"
        "      --replay FILE    play the recording FILE back, then go on with the keyboard\n";
    text += terminal
                ? "      --fast           with --replay: play it at once, unseen; with --plain:\n"
                  "                       pauses and tunes take no time\n"
                : "      --fast           with --replay: play it at once, unseen\n";
    text +=
        "  -h, --help           show this help and exit\n"
        "      --version        show the version and exit\n";
    return text;
}

// The version, and the tick sides of this build in the order they are tried.
std::string version_text(Frontend frontend) {
    std::string text = std::string(name_of(frontend)) + " " VORN_VERSION "\n";
    text += "Sound, by the first of these that runs here (--mute asks for silent):\n";
    for (const host::TickSideKind& kind : host::tick_side_kinds()) {
        std::string name(kind.name);
        // Pads to 8 columns but leaves at least one space: a name of 6 letters gets two, one of 8
        // is widened to 9.
        name.resize(std::max<std::size_t>(name.size() + 1, 8), ' ');
        text += "  " + name + std::string(kind.description) + "\n";
    }
    return text;
}

// What is wrong with the option getopt_long has just refused. getopt's own message would quote the
// argument raw.
std::string refusal(const option* options, int argc, char* argv[]) {
    // getopt_long has already stepped past a refused long option, so the argument is the one
    // before optind.
    const char* argument = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    // An unknown long option leaves optopt at 0, having no value to report.
    if (optopt == 0) return std::string("unrecognized option '") + quote(argument) + "'";
    // A known long option used wrongly leaves its own value in optopt. For --record without a file
    // that is 260, which finds "record" and says that it requires an argument; --mute=x finds
    // "mute", which doesn't allow one.
    for (const option* o = options; o->name != nullptr; ++o) {
        if (o->val != optopt) continue;
        const std::string name = std::string("option '--") + o->name + "'";
        return name + (o->has_arg == required_argument ? " requires an argument"
                                                       : " doesn't allow an argument");
    }
    // What is left is an unknown letter, as in -x, which optopt holds as a character.
    return "invalid option -- '" + quote(std::string(1, static_cast<char>(optopt))) + "'";
}

}  // namespace

int answer_at_once(const CommandLine& line, Frontend frontend) {
    std::fputs(line.err.c_str(), stderr);
    // The flush is needed to notice a failure: short text can sit in the buffer, and a full disk
    // shows only when it is written out.
    if (std::fputs(line.out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", name_of(frontend),
                     std::strerror(errno));
        return 1;
    }
    return line.status;
}

std::string usage_hint(Frontend frontend) {
    return std::string("Try '") + name_of(frontend) + " --help' for more information.\n";
}

CommandLine parse_command_line(int argc, char* argv[], Frontend frontend) {
    const bool terminal = frontend == Frontend::terminal;
    // The window's options are the terminal's without the last, --plain.
    const std::array<option, 11> terminal_options = {{
        {"help", no_argument, nullptr, help},
        {"version", no_argument, nullptr, version},
        {"mute", no_argument, nullptr, mute},
        {"record", required_argument, nullptr, record},
        {"replay", required_argument, nullptr, replay},
        {"fast", no_argument, nullptr, fast},
        {"no-save", no_argument, nullptr, no_save},
        {"continue", no_argument, nullptr, go_on},
        {"new", no_argument, nullptr, afresh},
        {"plain", no_argument, nullptr, plain},
        {nullptr, 0, nullptr, 0},
    }};
    std::array<option, 11> window_options = terminal_options;
    // An entry of zeros ends the table for getopt_long, so --plain is unknown to the window. This
    // counts on "plain" being at index 9, the last before the end.
    window_options[9] = {nullptr, 0, nullptr, 0};

    Options options;
    // Starts the scan afresh, so that the command line can be read more than once.
    optind = 0;
    // Keeps getopt_long from printing its own message; refusal() words it instead.
    opterr = 0;
    const option* options_known = terminal ? terminal_options.data() : window_options.data();
    for (;;) {
        // Takes an unambiguous beginning of a long name as well, such as --rep for --replay.
        const int choice = getopt_long(argc, argv, "h", options_known, nullptr);
        if (choice == -1) break;
        switch (choice) {
            case help:
                // Returns at once: options read so far are dropped and later ones are not looked
                // at, so --help before a mistake still gives status 0.
                return {std::nullopt, 0, help_text(frontend), {}};
            case version:
                return {std::nullopt, 0, version_text(frontend), {}};
            case mute:
                options.mute = true;
                break;
            case plain:
                options.plain = true;
                break;
            case fast:
                // Combinations are not checked here, so --fast is accepted without --replay or
                // --plain.
                options.fast = true;
                break;
            case record:
                // optarg points into argv and is copied into the string. When the option is
                // repeated, the last file counts.
                options.record = optarg;
                break;
            case replay:
                options.replay = optarg;
                break;
            case no_save:
                options.save = false;
                break;
            case go_on:
                // Shares one field with --new, so the later of the two wins.
                options.kept = KeptChoice::go_on;
                break;
            case afresh:
                options.kept = KeptChoice::afresh;
                break;
            default:
                return {std::nullopt,
                        status_usage,
                        {},
                        std::string(name_of(frontend)) + ": " + refusal(options_known, argc, argv) +
                            "\n" + usage_hint(frontend)};
        }
    }
    // getopt_long stops at the first argument that is not an option, having by default moved such
    // arguments behind the options; the first of them is named.
    if (optind < argc)
        return {std::nullopt,
                status_usage,
                {},
                std::string(name_of(frontend)) + ": unexpected argument '" + quote(argv[optind]) +
                    "'\n" + usage_hint(frontend)};
    // Options are present only on this path, which is how a caller tells a game to run from an
    // answer to print.
    return {options, 0, {}, {}};
}

}  // namespace vorn::app
