// Drawing of model parts in the graphics window. Every routine returns at once while graphics
// are off.
#pragma once

namespace quelm::ui {

// One point marker of the symbol at (x, y) in model coordinates, in the colour number.
void draw_symbol(float x, float y, int colour, int symbol);
// Fills one element with the colour and pattern of its superelement.
void draw_ele_fill_se(int access, int element_key);
// The outline of one element (access 2: by key) in the colour; the background colour erases.
// Nothing while the mesh drawing switch is off.
void draw_ele_outline(int access, int element_key, int colour);
// Fills one element in the colour and pattern.
void draw_ele_fill(int access, int element_key, int colour, int pattern);
// Marks one node; the background colour erases the mark.
void draw_node(int access, int node_key, int colour);
// One node chain as a line from its start to its end node with markers at its nodes.
void draw_ndchn_ends(int access, int chain_key, int colour);
// The outline of every element in the mesh colour.
void draw_mesh();
// The marked nodes again.
void draw_nodes_marked();
// Every picture again, when graphics are on and the window is open.
void redraw_pictures();

}  // namespace quelm::ui
