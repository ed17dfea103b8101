#include "host/terminal_cells/locale_glyphs.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <cwchar>
#include <optional>

#include "host/common/cp437.h"

namespace vorn::host {

namespace {

bool printable_ascii(char32_t glyph) {
    return glyph >= 0x20 && glyph < 0x7F;
}

// The bytes of `glyph` in the locale's character set; nullopt where it has none, or where one of
// them is a byte that terminals take as a control (C0, DEL or C1), as some 8-bit character sets
// place box lines and blocks there: the glyph would act on the terminal instead of showing.
std::optional<std::string> locale_bytes(char32_t glyph) {
    std::array<char, MB_LEN_MAX> bytes{};
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(bytes.data(), static_cast<wchar_t>(glyph), &state);
    if (n == static_cast<std::size_t>(-1)) return std::nullopt;
    std::string text(bytes.data(), n);
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
    });
    if (control) return std::nullopt;
    return text;
}

}  // namespace

LocaleGlyphs::LocaleGlyphs() : unicode_(std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {}

bool LocaleGlyphs::shows(char32_t glyph) const {
    if (unicode_ || printable_ascii(glyph)) return true;
    const auto known = known_.find(glyph);
    if (known != known_.end()) return known->second;
    const bool can = locale_bytes(glyph).has_value();
    known_.emplace(glyph, can);
    return can;
}

std::string LocaleGlyphs::encoded(char32_t glyph) const {
    std::string out;
    if (unicode_) {
        append_utf8(out, glyph);
    } else if (printable_ascii(glyph)) {
        out += static_cast<char>(glyph);
    } else {
        out = locale_bytes(glyph).value_or("?");
    }
    return out;
}

std::string LocaleGlyphs::utf8_of(std::string_view typed) const {
    if (unicode_) return std::string(typed);
    std::string out;
    std::mbstate_t state{};
    while (!typed.empty()) {
        wchar_t character = 0;
        const std::size_t n = std::mbrtowc(&character, typed.data(), typed.size(), &state);
        if (n == static_cast<std::size_t>(-2)) break;
        if (n == static_cast<std::size_t>(-1)) {
            state = std::mbstate_t{};
            typed.remove_prefix(1);
            continue;
        }
        // No PC character lies beyond the Basic Multilingual Plane.
        const auto code_point = static_cast<char32_t>(character);
        if (code_point < 0xD800 || (code_point > 0xDFFF && code_point <= 0xFFFF))
            append_utf8(out, code_point);
        typed.remove_prefix(n == 0 ? 1 : n);
    }
    return out;
}

}  // namespace vorn::host
