/*
 * Reduces a cell of the graphics screen to something the terminal is able to draw. look_of()
 * passes printed characters through and splits other cells into an upper and a lower colour;
 * colored() or monochrome() then picks a glyph for the two, falling back from half blocks to a
 * cell of one look.
 */
#include "host/terminal_cells/cell_look.h"

namespace vorn::host {

namespace {

constexpr int first_bright = 8;

// A whole cell lit without colours.
CellLook lit_cell(const CellAbilities& abilities) {
    if (abilities.reverse) return {U' ', 0, 0, true};
    return {abilities.full_block ? full_block : U'#', 0, 0, false};
}

CellLook colored(std::uint8_t top, std::uint8_t bottom, std::uint8_t paper,
                 const CellAbilities& abilities) {
    if (top == bottom) return {U' ', top, top, false};
    // The lower half as the foreground, where only that can show its colour.
    const bool lower_first = !abilities.bright_backgrounds && bottom >= first_bright &&
                             top < first_bright && abilities.lower_half;
    // Without bright backgrounds, top 1 over bottom 12 becomes a lower half block in 12 on 1. When
    // both are bright the upper block is used all the same, as turning it over would gain nothing.
    if (abilities.upper_half && !lower_first) return {upper_half_block, top, bottom, false};
    if (abilities.lower_half) return {lower_half_block, bottom, top, false};
    // One colour for the whole cell: the lit half's.
    const std::uint8_t shown = top != paper ? top : bottom;
    // The halves differ here, so at least one is not the paper; when both are lit the upper one
    // wins.
    return {U' ', shown, shown, false};
}

CellLook monochrome(bool top, bool bottom, const CellAbilities& abilities) {
    if (top == bottom) return top ? lit_cell(abilities) : CellLook{U' ', 0, 0, false};
    if (top) {
        if (abilities.upper_half) return {upper_half_block, 0, 0, false};
        // Reverse video swaps lit and unlit, so the lower block leaves the upper half lit.
        if (abilities.lower_half && abilities.reverse) return {lower_half_block, 0, 0, true};
    } else {
        if (abilities.upper_half && abilities.reverse) return {upper_half_block, 0, 0, true};
        if (abilities.lower_half) return {lower_half_block, 0, 0, false};
    }
    return lit_cell(abilities);
}

}  // namespace

CellLook look_of(const ViewCell& cell, std::uint8_t paper, const CellAbilities& abilities) {
    const bool halves = cell.glyph == upper_half_block || cell.glyph == U' ';
    if (!halves) return {cell.glyph, cell.foreground, cell.background, false};
    // A blank shows nothing of its foreground, so its background fills both halves.
    const std::uint8_t top = cell.glyph == U' ' ? cell.background : cell.foreground;
    const std::uint8_t bottom = cell.background;
    if (abilities.colors) return colored(top, bottom, paper, abilities);
    return monochrome(top != paper, bottom != paper, abilities);
}

}  // namespace vorn::host
