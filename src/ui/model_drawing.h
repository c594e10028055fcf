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
// The outline of one element (access mode 2: by key) in the colour.
void draw_ele_outline(int access, int key, int colour);
// A node chain as a line from its start to its end node, with markers at both ends and at its
// middle node; the colour is |colour|.
void draw_ndchn_ends(int access, int chain, int colour);
// Marks a node with symbol 3 (the background colour erases the mark).
void draw_node(int access, int node, int colour);
// The superelement with the hatch or fill pattern of its material colour.
void draw_se_hatch(int se);
// The current-direction mark of a superelement carrying the current density `curd`.
void draw_se_magn(int se, float curd, int colour);
// One magnetisation arrow per element of the superelement, scaled to the largest.
void draw_ele_vectors(int se);

}  // namespace quelm::ui
