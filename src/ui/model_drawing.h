// Drawing of the model into the current picture, as the calculations use it to show faulty
// elements. Every routine draws only while the graphics are on; this build has no graphics
// window yet, so they draw nothing.
#pragma once

namespace quelm::ui {

// Fills the polygon of element `key` (access mode 2: by key) with the colour's pattern; colour
// index 1 marks a degenerate element, 8 (black) a mesh error. Outline flag 0: no outline.
void draw_ele_fill(int access, int key, int colour, int outline);

// One marker of the given symbol and colour at (x, y) in model coordinates, then a flush.
void draw_symbol(float x, float y, int colour, int symbol);

}  // namespace quelm::ui
