// The game in a web page.
#include <memory>

#include "app/program/program.h"
#include "host/tick_sides/tick_sides.h"
#include "host/web/page.h"
#include "host/web/web_host.h"

int main() {
    const int status = vorn::app::run_program(
        "vorn", [] { return std::make_unique<vorn::host::WebHost>(); }, vorn::host::open_tick_side);
    vorn::host::page::finished(status);
    return status;
}
