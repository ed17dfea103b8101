// vorn: the game in a terminal.
#include <clocale>
#include <memory>

#include "app/program.h"
#include "host/audio/open_sound.h"
#include "host/terminal/terminal_host.h"

int main() {
    std::setlocale(LC_ALL, "");
    return vorn::app::run_program(
        "vorn", [] { return std::make_unique<vorn::host::TerminalHost>(); },
        vorn::host::open_sound_output);
}
