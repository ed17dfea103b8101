/*
 * Tells which glyphs the locale's character set can hold and encodes them in it, directly for
 * UTF-8 and through the C library otherwise.
 */
#include "host/terminal/locale_glyphs.h"

#include <langinfo.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include "host/cp437.h"

namespace vorn::host {

// Asked once, so the program's locale must be set before this object is made.
LocaleGlyphs::LocaleGlyphs() : unicode_(std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {}

bool LocaleGlyphs::shows(char32_t glyph) const {
    if (unicode_) return true;
    if (glyph >= 0x20 && glyph < 0x7F) return true;
    // Answers, refusals included, are remembered, so each glyph is tried only once.
    const auto known = known_.find(glyph);
    if (known != known_.end()) return known->second;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const bool can =
        std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) != static_cast<std::size_t>(-1);
    known_.emplace(glyph, can);
    return can;
}

std::string LocaleGlyphs::encoded(char32_t glyph) const {
    const char32_t c = shown(glyph);
    std::string out;
    if (unicode_) {
        append_utf8(out, c);
        return out;
    }
    char bytes[MB_LEN_MAX];
    // A fresh state makes each glyph convert independently of those before it.
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
    if (n == static_cast<std::size_t>(-1)) return "?";
    return std::string(bytes, n);
}

}  // namespace vorn::host
