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

#include "app/launch/command_line.h"
#include "app/launch/launch.h"
#include "host/common/local_time.h"
#include "host/plain/plain_host.h"
#include "host/plain/standard_streams.h"
#include "host/terminal/terminal_host.h"
#include "host/terminal_cells/locale_glyphs.h"

namespace {

// Why the full screen cannot be drawn here, where that is so.
std::optional<const char*> reason_for_plain() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set";
    if (std::strcmp(term, "dumb") == 0) return "TERM is dumb";
    if (isatty(STDIN_FILENO) == 0) return "standard input is not a terminal";
    if (isatty(STDOUT_FILENO) == 0) return "standard output is not a terminal";
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace vorn;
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
    if (options.fast && !options.plain) {
        std::fprintf(stderr, "vorn: --fast works only in plain mode (--plain)\n%s",
                     app::usage_hint(app::Frontend::terminal).c_str());
        return app::status_usage;
    }
    return app::launch(
        "vorn", options, [&options](host::Mute& mute) -> std::unique_ptr<host::Host> {
            if (!options.plain) return std::make_unique<host::TerminalHost>(mute);
            auto streams = std::make_unique<host::StandardStreams>();
            host::PlainSettings settings;
            // Written and read in the locale's character set.
            const auto glyphs = std::make_shared<const host::LocaleGlyphs>();
            if (!glyphs->unicode()) {
                settings.encoding = [glyphs](char32_t glyph) { return glyphs->encoded(glyph); };
                settings.typed_to_utf8 = [glyphs](std::string_view typed) {
                    return glyphs->utf8_of(typed);
                };
            }
            settings.echo_lines = !streams->echoed();
            settings.virtual_time = options.fast;
            settings.clock_start = host::local_seconds_since_midnight();
            return std::make_unique<host::PlainHost>(std::move(streams), settings);
        });
}
