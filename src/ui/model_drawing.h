// Drawing of model parts in the graphics window. Every routine returns at once while graphics
// are off.
#pragma once

namespace quelm::ui {

// One point marker of the symbol at (x, y) in model coordinates, in the colour number.
void draw_symbol(float x, float y, int colour, int symbol);
// Fills one element with the colour and pattern of its superelement.
void draw_ele_fill_se(int access, int element_key);
// Fills one element in the colour and pattern.
void draw_ele_fill(int access, int element_key, int colour, int pattern);
// Fills the superelement's area in the colour and fill style.
void draw_se_fill(int colour, int se, int style, int flag);
// Draws the superelement with the hatch or fill pattern of its material colour.
void draw_se_hatch(int se);
// The arrow of an element's magnetisation (m1, m2) at its centre, its length scaled by the
// magnetisation scale to `length`.
void draw_ele_arrow(int element_key, int type, int se, float m1, float m2, float scale,
                    float length);
// Redraws all pictures (graphics on and the window open).
void redraw_pictures();
// Clears the graphics window and shows every picture again, deleting the scratch segments.
void redraw_pictures_plain();

}  // namespace quelm::ui
