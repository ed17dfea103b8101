// vorn-window: the game in a window of its own.
#include <memory>

#include "app/program.h"
#include "host/audio/open_sound.h"
#include "host/window/window_host.h"

int main() {
    return vorn::app::run_program(
        "vorn-window", [] { return std::make_unique<vorn::host::WindowHost>(); },
        vorn::host::open_sound_output);
}
