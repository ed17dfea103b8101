#include "host/web/page.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, vorn_page_output_width, (), { return Module.vornPage.outputWidth(); });
EM_JS(int, vorn_page_output_height, (), { return Module.vornPage.outputHeight(); });
EM_JS(void, vorn_page_show, (const std::uint8_t* rgba, int width, int height, int x, int y,
                             int area_width, int area_height, int scale_x, int scale_y), {
    Module.vornPage.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                         x, y, area_width, area_height, scale_x, scale_y);
});
EM_JS(int, vorn_page_take_resized, (), { return Module.vornPage.takeResized() ? 1 : 0; });
EM_JS(int, vorn_page_crisp, (), { return Module.vornPage.crisp() ? 1 : 0; });
EM_ASYNC_JS(void, vorn_page_wait, (double timeout_ms), {
    await Module.vornPage.wait(timeout_ms);
});
EM_JS(int, vorn_page_take_key, (), { return Module.vornPage.takeKey(); });
EM_JS(void, vorn_page_finished, (int status), { Module.vornPage.finished(status); });
EM_JS(void, vorn_page_offer_again, (), { Module.vornPage.offerAgain(); });
EM_JS(int, vorn_page_again_asked, (), { return Module.vornPage.againAsked() ? 1 : 0; });
EM_JS(int, vorn_page_audio_usable, (), { return Module.vornPage.audio.usable() ? 1 : 0; });
EM_JS(void, vorn_page_audio_active, (int active), { Module.vornPage.audio.setActive(!!active); });
EM_JS(void, vorn_page_audio_send, (double anchor, int epoch, const double* changes, int count), {
    Module.vornPage.audio.send(anchor, epoch, HEAPF64.slice(changes >> 3, (changes >> 3) + count));
});
EM_JS(double, vorn_page_audio_reported, (int epoch), {
    return Module.vornPage.audio.reported(epoch);
});
// clang-format on

namespace vorn::host::page {

int output_width() {
    return vorn_page_output_width();
}

int output_height() {
    return vorn_page_output_height();
}

void show(std::span<const std::uint8_t> rgba, int width, int height, const Placement& placement) {
    vorn_page_show(rgba.data(), width, height, placement.area.x, placement.area.y,
                   placement.area.width, placement.area.height, placement.scale_x,
                   placement.scale_y);
}

bool take_resized() {
    return vorn_page_take_resized() != 0;
}

bool crisp() {
    return vorn_page_crisp() != 0;
}

void wait(double timeout_ms) {
    vorn_page_wait(timeout_ms);
}

int take_key() {
    return vorn_page_take_key();
}

void finished(int status) {
    vorn_page_finished(status);
}

void offer_again() {
    vorn_page_offer_again();
}

bool again_asked() {
    return vorn_page_again_asked() != 0;
}

bool audio_usable() {
    return vorn_page_audio_usable() != 0;
}

void audio_active(bool active) {
    vorn_page_audio_active(active ? 1 : 0);
}

void audio_send(double anchor, int epoch, std::span<const double> changes) {
    vorn_page_audio_send(anchor, epoch, changes.data(), static_cast<int>(changes.size()));
}

double audio_reported(int epoch) {
    return vorn_page_audio_reported(epoch);
}

}  // namespace vorn::host::page
