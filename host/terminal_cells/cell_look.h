#pragma once

#include <cstdint>

#include "host/terminal_cells/graphics_view.h"

namespace vorn::host {

constexpr char32_t lower_half_block = U'\u2584';
constexpr char32_t full_block = U'\u2588';

// What a terminal, in its locale, can use to show a cell of the graphics screen.
struct CellAbilities {
    bool colors = true;  // colour pairs; without them each half is lit or unlit
    // The bright PC colours as backgrounds; eight-colour terminals brighten only the
    // foreground, through bold.
    bool bright_backgrounds = true;
    bool reverse = true;     // reverse video
    bool upper_half = true;  // the locale shows the half and full blocks
    bool lower_half = true;
    bool full_block = true;
};

// A cell as it is drawn: a glyph in a foreground on a background (PC colours, unused without
// colours), swapped by reverse video.
struct CellLook {
    char32_t glyph;
    std::uint8_t foreground;
    std::uint8_t background;
    bool reverse;

    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// How `cell` is drawn with `abilities`, `paper` being the PC colour of colour number 0. Both
// halves keep what they show wherever the abilities allow: without colours a half is lit where
// it is not the paper, drawn with the upper half block and reverse video; without half blocks
// a cell with a lit half shows lit whole, so that thin lines stay joined. Printed characters
// stay as they are.
CellLook look_of(const ViewCell& cell, std::uint8_t paper, const CellAbilities& abilities);

}  // namespace vorn::host
