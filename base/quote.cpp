/*
 * Makes outside text printable for messages, byte by byte.
 */
#include "base/quote.h"

namespace vorn {

std::string quote(std::string_view text, std::size_t longest) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool printable = byte >= 0x20 && byte <= 0x7E;
        // An escape is never split: with 38 characters shown and a limit of 40, a newline needs
        // four, so the text ends there.
        if (shown.size() + (printable ? 1 : 4) > longest) return shown + "…";
        if (printable) {
            shown += c;
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        }
    }
    return shown;
}

}  // namespace vorn
