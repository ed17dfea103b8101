// vorn: the game in a terminal, or as plain lines of text.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/keeping/continue_question.h"
#include "app/launch/command_line.h"
#include "app/launch/launch.h"
#include "host/common/local_time.h"
#include "host/common/one_key.h"
#include "host/plain/plain_host.h"
#include "host/plain/standard_streams.h"
#include "host/terminal/terminal_host.h"
#include "host/terminal_cells/locale_glyphs.h"

namespace {

using namespace vorn;

// Why the full screen cannot be drawn here, where that is so.
std::optional<const char*> reason_for_plain() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set";
    if (std::strcmp(term, "dumb") == 0) return "TERM is dumb";
    if (isatty(STDIN_FILENO) == 0) return "standard input is not a terminal";
    if (isatty(STDOUT_FILENO) == 0) return "standard output is not a terminal";
    return std::nullopt;
}

// Asks as a line, and again after a line that does not answer: the first character of a line is
// its key, and an empty line is Enter. The end of input ends the run as it would in the game.
bool ask_in_lines(host::PlainIo& io, std::string_view question) {
    for (;;) {
        io.write(question);
        // After a stop the question is written again, as the game's own questions are.
        const std::optional<std::string> line = io.read_line([&] { io.write(question); });
        if (!line) throw host::Shutdown(host::PlainHost::status_input_ended);
        const auto key =
            line->empty() ? console::keys::enter : static_cast<std::uint8_t>(line->front());
        if (const auto answer = app::continue_answer(key)) return *answer;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    std::setlocale(LC_ALL, "");
    const app::CommandLine command_line =
        app::parse_command_line(argc, argv, app::Frontend::terminal);
    if (!command_line.options) return app::answer_at_once(command_line, app::Frontend::terminal);
    app::Options options = *command_line.options;
    if (!options.plain) {
        if (const auto reason = reason_for_plain()) {
            std::fprintf(stderr, "vorn: %s: playing in plain mode\n", *reason);
            options.plain = true;
        }
    }
    // In plain mode the question and the game share the standard streams.
    std::unique_ptr<host::StandardStreams> streams;
    const auto open_streams = [&streams] {
        if (!streams) streams = std::make_unique<host::StandardStreams>();
        return std::move(streams);
    };
    app::Program program{"vorn", app::Frontend::terminal, {}, {}, true};
    // Keys from a pipe or a file are a script's, and keep nothing.
    program.person_plays = !options.plain || isatty(STDIN_FILENO) == 1;
    program.ask = [&](const std::string& question, host::Mute&) {
        if (options.plain) {
            streams = open_streams();
            return ask_in_lines(*streams, question);
        }
        const std::uint8_t key = host::ask_one_key(question, [](std::uint8_t byte) {
            return app::continue_answer(byte == '\n' ? console::keys::enter : byte).has_value();
        });
        return *app::continue_answer(key == '\n' ? console::keys::enter : key);
    };
    program.open_base = [&](host::Mute& mute) -> std::unique_ptr<host::Host> {
        if (!options.plain) return std::make_unique<host::TerminalHost>(mute);
        std::unique_ptr<host::StandardStreams> plain_streams = open_streams();
        host::PlainSettings settings;
        // Written and read in the locale's character set.
        const auto glyphs = std::make_shared<const host::LocaleGlyphs>();
        if (!glyphs->unicode()) {
            settings.encoding = [glyphs](char32_t glyph) { return glyphs->encoded(glyph); };
            settings.typed_to_utf8 = [glyphs](std::string_view typed) {
                return glyphs->utf8_of(typed);
            };
        }
        settings.echo_lines = !plain_streams->echoed();
        settings.virtual_time = options.fast;
        settings.clock_start = host::local_seconds_since_midnight();
        return std::make_unique<host::PlainHost>(std::move(plain_streams), settings);
    };
    return app::launch(options, program);
}
