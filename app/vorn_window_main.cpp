// vorn-window: the game in a window of its own.
#include <memory>

#include "app/program.h"
#include "app/window_test_hooks.h"
#include "host/audio/open_sound.h"
#include "host/window/window_host.h"

int main() {
    return vorn::app::run_program(
        "vorn-window",
        [] {
            return vorn::app::with_window_test_hooks(std::make_unique<vorn::host::WindowHost>());
        },
        vorn::host::open_sound_output);
}
