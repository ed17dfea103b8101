// The game in a web page.
#include <memory>

#include "app/program/program.h"
#include "host/web/page.h"
#include "host/web/web_host.h"
#include "host/web/web_sound.h"

int main() {
    vorn::host::WebHost* web = nullptr;
    const int status = vorn::app::run_program(
        "vorn",
        [&web] {
            auto host = std::make_unique<vorn::host::WebHost>();
            web = host.get();
            return host;
        },
        [&web](vorn::sound::ToneGenerator& generator, vorn::host::Host&) {
            return std::make_unique<vorn::host::WebSound>(generator, *web);
        });
    vorn::host::page::finished(status);
    return status;
}
