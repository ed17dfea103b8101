// vorn-window: the game in a window of its own.
#include <memory>

#include "app/keeping/continue_question.h"
#include "app/launch/command_line.h"
#include "app/launch/launch.h"
#include "app/window_test_hooks/window_test_hooks.h"
#include "host/window/window_host.h"

int main(int argc, char* argv[]) {
    using namespace vorn;
    const app::CommandLine command_line =
        app::parse_command_line(argc, argv, app::Frontend::window);
    if (!command_line.options) return app::answer_at_once(command_line, app::Frontend::window);
    // The question about a kept game is asked in the window, which the game then plays in.
    std::unique_ptr<host::Host> window;
    const auto open_window = [&window](host::Mute& mute) {
        if (!window) window = app::with_window_test_hooks(std::make_unique<host::WindowHost>(mute));
        return std::move(window);
    };
    app::Program program{"vorn-window", app::Frontend::window, {}, {}, true};
    program.ask = [&](const std::string& question, host::Mute& mute) {
        window = open_window(mute);
        return app::ask_on_screen(*window, question);
    };
    program.open_base = [&](host::Mute& mute) { return open_window(mute); };
    return app::launch(*command_line.options, program);
}
