// A small fixed-width bitmap font for the canvas: glyphs of 5 by 9 dots (7 above the base line,
// 2 below) in a cell of 6 by 10 (one column of spacing, one row of leading on top), scaled to
// the font height.
#pragma once

#include <string_view>

#include "platform/rgba_canvas.h"

namespace quelm::platform {

// The advance of one character at the font height (pixels).
int glyph_advance(int height);
// The width of the text at the font height (pixels).
int text_width(std::string_view text, int height);
// Draws the text, the top-left corner of its first cell at (x, y); only the dots are drawn.
// Characters outside printable ASCII are drawn as an empty box.
void draw_text(Canvas& canvas, int x, int y, int height, std::string_view text, Rgba colour);

}  // namespace quelm::platform
