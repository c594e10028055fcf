// Drawing of model parts in the graphics window. Every routine returns at once while graphics
// are off.
#pragma once

namespace quelm::ui {

// One point marker of the symbol at (x, y) in model coordinates, in the colour number.
void draw_symbol(float x, float y, int colour, int symbol);
// Fills one element with the colour and pattern of its superelement.
void draw_ele_fill_se(int access, int element_key);
// Fills the polygon of element `key` (access mode 2: by key) with the colour's pattern; colour
// index 1 marks a degenerate element, 8 (black) a mesh error. Outline flag 0: no outline.
void draw_ele_fill(int access, int key, int colour, int outline);

}  // namespace quelm::ui
