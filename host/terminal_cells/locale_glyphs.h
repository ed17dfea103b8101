#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace vorn::host {

// Which characters the program's locale (LC_CTYPE, as set when this is made) can show: every
// one in UTF-8, else those its character set holds on bytes that no terminal takes as controls.
class LocaleGlyphs {
  public:
    LocaleGlyphs();

    // The locale's character set is UTF-8.
    bool unicode() const { return unicode_; }
    bool shows(char32_t glyph) const;
    // `glyph`, or '?' where the locale cannot show it.
    char32_t shown(char32_t glyph) const { return shows(glyph) ? glyph : U'?'; }
    // The bytes of shown(glyph) in the locale's character set, for text written without curses.
    std::string encoded(char32_t glyph) const;
    // Text read in the locale's character set, in UTF-8; bytes that are no character of it are
    // left out.
    std::string utf8_of(std::string_view typed) const;

  private:
    bool unicode_ = false;
    mutable std::unordered_map<char32_t, bool> known_;
};

}  // namespace vorn::host
