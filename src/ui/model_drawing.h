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
// Draws the outline of element `key` (access mode 2) in the colour.
void draw_ele_outline(int access, int key, int colour);
// One marker of the type at a point given in the coordinate mode (2: radius and angle), in the
// colour of the colour-table entry; flushed.
void draw_marker_cosys(float c1, float c2, int coord, int marker, int colour);
// A point marker in the current colour at a point of the coordinate mode (2: radius, angle).
void draw_pnt_mark(int coord, float c1, float c2);
// A line from the pen position to the point of the coordinate mode; in the polar mode (2) it
// follows the arc between the two radii and angles.
void draw_path_arc(int coord, float c1, float c2);

}  // namespace quelm::ui
