// Raw bytes from a terminal, escape sequences, answers to queries and UTF-8 included, with pauses
// between them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/terminal_input/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::host::KeyDecoder decoder;
    std::vector<vorn::console::Key> keys;
    for (std::size_t i = 0; i < size; ++i) {
        // A 0xFF byte stands for a pause long enough to settle a lone Esc.
        if (data[i] == 0xFF) {
            decoder.timeout(keys);
            if (decoder.pending()) std::abort();
        } else {
            decoder.feed(data[i], keys);
        }
    }
    decoder.timeout(keys);
    // A size that is answered is one the host can use.
    const auto& answers = decoder.answers();
    for (const auto& answered : {answers.cell, answers.text_area, answers.sixel_limit}) {
        if (answered && (answered->width <= 0 || answered->height <= 0)) std::abort();
    }
    // Every byte gives at most one key, except an Esc given up by the byte after it.
    if (keys.size() > size + 1) std::abort();
    return 0;
}
