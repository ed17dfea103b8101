#include "host/terminal/locale_glyphs.h"

#include <langinfo.h>

#include <climits>
#include <cstring>
#include <cwchar>

namespace vorn::host {

LocaleGlyphs::LocaleGlyphs() : unicode_(std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {}

bool LocaleGlyphs::shows(char32_t glyph) const {
    if (unicode_) return true;
    if (glyph >= 0x20 && glyph < 0x7F) return true;
    const auto known = known_.find(glyph);
    if (known != known_.end()) return known->second;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const bool can =
        std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) != static_cast<std::size_t>(-1);
    known_.emplace(glyph, can);
    return can;
}

}  // namespace vorn::host
