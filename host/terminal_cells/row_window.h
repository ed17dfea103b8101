#pragma once

#include "console/text_screen.h"

namespace vorn::host {

// Whether a row of the text screen shows nothing: every cell a blank on black.
bool blank_row(const console::TextScreen& text, int row);

// The first of the 24 rows that a terminal of 24 rows shows of the 25: rows 1 to 24 while
// row 25 is blank, rows 2 to 25 while row 25 holds something and row 1 is blank. Where both
// hold something, the row with the cursor mark stays in view, and else row 1 is left out.
int first_shown_row(const console::TextScreen& text);

}  // namespace vorn::host
