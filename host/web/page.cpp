/*
 * Joins the game's C++ calls to the script object Module.vornPage. The macros define functions
 * with JavaScript bodies, and the functions in the page namespace wrap them in C++ types. Text
 * crosses as a pointer and a byte length, truth values as 0 or 1, and frames and pitch changes are
 * read straight from the module's memory. The calls made with EM_ASYNC_JS suspend the C++ stack
 * until their promise settles, while the others return at once with what the script gives them.
 */
#include "host/web/page.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, vorn_page_output_width, (), { return Module.vornPage.outputWidth(); });
EM_JS(int, vorn_page_output_height, (), { return Module.vornPage.outputHeight(); });
// subarray makes a view of the module's memory and not a copy, so it shows the frame only while
// the caller's buffer is unchanged. At four bytes a pixel, a 320 x 200 frame spans 256,000 bytes.
EM_JS(void, vorn_page_show, (const std::uint8_t* rgba, int width, int height, int x, int y,
                             int area_width, int area_height, int scale_x, int scale_y), {
    Module.vornPage.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                         x, y, area_width, area_height, scale_x, scale_y);
});
EM_JS(int, vorn_page_take_resized, (), { return Module.vornPage.takeResized() ? 1 : 0; });
EM_JS(int, vorn_page_crisp, (), { return Module.vornPage.crisp() ? 1 : 0; });
EM_JS(double, vorn_page_shown_ms, (), { return Module.vornPage.shownTime(); });
// The await lets the browser handle its events while the C++ caller stands still, which needs a
// build that can suspend the stack.
EM_ASYNC_JS(void, vorn_page_wait, (double timeout_ms), {
    await Module.vornPage.wait(timeout_ms);
});
EM_JS(int, vorn_page_take_key, (), { return Module.vornPage.takeKey(); });
// The sizes are passed because a string_view need not end in a NUL.
EM_JS(void, vorn_page_tell, (const char* text, int text_size, const char* question,
                             int question_size), {
    Module.vornPage.tell(UTF8ToString(text, text_size), UTF8ToString(question, question_size));
});
EM_JS(void, vorn_page_finished, (int status), { Module.vornPage.finished(status); });
EM_JS(void, vorn_page_offer_again, (), { Module.vornPage.offerAgain(); });
EM_JS(int, vorn_page_again_asked, (), { return Module.vornPage.againAsked() ? 1 : 0; });
EM_JS(int, vorn_page_audio_usable, (), { return Module.vornPage.audio.usable() ? 1 : 0; });
EM_JS(void, vorn_page_audio_active, (int active), { Module.vornPage.audio.setActive(!!active); });
// HEAPF64 is indexed in doubles, so the byte address is divided by 8: address 4096 is index 512.
// slice copies the values, so they stay good after the caller reuses its buffer.
EM_JS(void, vorn_page_audio_send, (double anchor, int epoch, const double* changes, int count), {
    Module.vornPage.audio.send(anchor, epoch, HEAPF64.slice(changes >> 3, (changes >> 3) + count));
});
EM_JS(double, vorn_page_audio_reported, (int epoch), {
    return Module.vornPage.audio.reported(epoch);
});
EM_ASYNC_JS(int, vorn_page_keeps_game, (), { return (await Module.vornPage.kept.keeps()) ? 1 : 0; });
// -1 tells a missing record from an empty one, whose length is 0. The length is in UTF-8 bytes
// without the NUL.
EM_JS(int, vorn_page_kept_length, (), {
    const text = Module.vornPage.kept.record();
    return text === null ? -1 : lengthBytesUTF8(text);
});
// `size` counts the NUL too; stringToUTF8 writes no more than that many bytes.
EM_JS(void, vorn_page_kept_copy, (char* to, int size), {
    stringToUTF8(Module.vornPage.kept.record() || "", to, size);
});
EM_JS(double, vorn_page_kept_written, (), { return Module.vornPage.kept.written(); });
EM_JS(void, vorn_page_keep_begin, (const char* first, int length, int keep_old), {
    Module.vornPage.kept.begin(UTF8ToString(first, length), !!keep_old);
});
EM_JS(int, vorn_page_keep_line, (const char* line, int length), {
    return Module.vornPage.kept.write(UTF8ToString(line, length)) ? 1 : 0;
});
EM_JS(void, vorn_page_keep_set_aside, (), { Module.vornPage.kept.setAside(); });
EM_JS(void, vorn_page_keep_finished, (), { Module.vornPage.kept.finished(); });
EM_ASYNC_JS(int, vorn_page_offer_to_continue, (const char* question, int length), {
    return (await Module.vornPage.kept.offer(UTF8ToString(question, length))) ? 1 : 0;
});
// clang-format on

namespace vorn::host::page {

int output_width() {
    return vorn_page_output_width();
}

int output_height() {
    return vorn_page_output_height();
}

// The size of `rgba` is not checked here: it must hold width x height x 4 bytes.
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

double shown_ms() {
    return vorn_page_shown_ms();
}

void wait(double timeout_ms) {
    vorn_page_wait(timeout_ms);
}

int take_key() {
    return vorn_page_take_key();
}

void tell(std::string_view text, std::string_view question) {
    vorn_page_tell(text.data(), static_cast<int>(text.size()), question.data(),
                   static_cast<int>(question.size()));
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

// The count passed on is of doubles, not pairs: three changes of pitch make 6.
void audio_send(double anchor, int epoch, std::span<const double> changes) {
    vorn_page_audio_send(anchor, epoch, changes.data(), static_cast<int>(changes.size()));
}

double audio_reported(int epoch) {
    return vorn_page_audio_reported(epoch);
}

bool keeps_game() {
    return vorn_page_keeps_game() != 0;
}

std::optional<std::string> kept_record() {
    // The length is asked first so that the buffer can be made to fit. Neither call suspends, so
    // no page event comes between them. A record of 5 bytes gets a buffer of 6, and the resize
    // then drops the NUL.
    const int length = vorn_page_kept_length();
    if (length < 0) return std::nullopt;
    // Room for the terminating NUL that the copy writes.
    std::string record(static_cast<std::size_t>(length) + 1, '\0');
    vorn_page_kept_copy(record.data(), length + 1);
    record.resize(static_cast<std::size_t>(length));
    return record;
}

double kept_written() {
    return vorn_page_kept_written();
}

void keep_begin(std::string_view first, bool keep_old) {
    vorn_page_keep_begin(first.data(), static_cast<int>(first.size()), keep_old ? 1 : 0);
}

bool keep_line(std::string_view line) {
    return vorn_page_keep_line(line.data(), static_cast<int>(line.size())) != 0;
}

void keep_set_aside() {
    vorn_page_keep_set_aside();
}

void keep_finished() {
    vorn_page_keep_finished();
}

// Does not return until the promise of the page's offer settles, so the game stands still at this
// call.
bool offer_to_continue(std::string_view question) {
    return vorn_page_offer_to_continue(question.data(), static_cast<int>(question.size())) != 0;
}

}  // namespace vorn::host::page
