// vorn-window: the game in a window of its own.
#include <memory>

#include "app/launch/command_line.h"
#include "app/launch/launch.h"
#include "app/window_test_hooks/window_test_hooks.h"
#include "host/window/window_host.h"

int main(int argc, char* argv[]) {
    using namespace vorn;
    const app::CommandLine command_line =
        app::parse_command_line(argc, argv, app::Frontend::window);
    if (!command_line.options) return app::answer_at_once(command_line, app::Frontend::window);
    return app::launch("vorn-window", *command_line.options, [](host::Mute& mute) {
        return app::with_window_test_hooks(std::make_unique<host::WindowHost>(mute));
    });
}
