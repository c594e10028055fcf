// Drawing of model parts in the graphics window. Every routine returns at once while graphics
// are off; the picture itself is not built yet, so while graphics are on they only keep their
// places in the callers. Drawing an item in the background colour erases it.
#pragma once

#include <string_view>

#include "model/db/db_access.h"

namespace quelm::model {

// Colour indices of the model colour table used for highlights.
inline constexpr int kColourRed = 2;
inline constexpr int kColourGreen = 3;

// Fills one element with the colour and pattern of its superelement.
void draw_ele_fill_se(int access, int element_key);
// Fills the polygon of element `key` (access kByKey: by key) with the colour's pattern; colour
// index 1 marks a degenerate element, 8 (black) a mesh error. Outline flag 0: no outline.
void draw_ele_fill(int access, int key, int colour, int outline);
// The superelement with the hatch or fill pattern of its material colour.
void draw_se_hatch(int se);
// The current-direction mark of a superelement carrying the current density `curd`.
void draw_se_magn(int se, float curd, int colour);
// One magnetisation arrow per element of the superelement, scaled to the largest.
void draw_ele_vectors(int se);
// A point marker in the current colour at a point of the coordinate mode (2: radius, angle).
void draw_pnt_mark(int coord, float c1, float c2);
// A line from the pen position to the point of the coordinate mode; in the polar mode (2) it
// follows the arc between the two radii and angles.
void draw_path_arc(int coord, float c1, float c2);

// The segment in the colour (nothing is captured for DXF).
void draw_line_col(float x1, float y1, float x2, float y2, int colour);
// The polar arc polyline of arc_polar_points (model/geometry/plane_geometry) in the colour,
// the picture flushed (nothing while graphics are off).
void draw_arc_polar(float r1, float phi1, float r2, float phi2, int n, float phi0, int colour);
// While the DXF capture runs the segment is recorded as a line entity and not drawn;
// otherwise it is drawn in the colour and the picture flushed.
void draw_line_dxf(float x1, float y1, float x2, float y2, int colour);
// One node chain from its start to its end node with markers at both ends and at its middle
// node (the colour's magnitude is used).
void draw_ndchn_ends(int mode, int chain, int colour);
// The marker of one node.
void draw_node(int mode, int node, int colour);
// One geometry line between its points.
void draw_lin(int mode, int line, int colour);
// The outline of one element (access 2: by key) in the colour; the background colour erases.
// Nothing while the mesh drawing switch is off.
void draw_ele_outline(int access, int element_key, int colour);
// The outline of every element in the mesh colour.
void draw_mesh();
// The marked nodes again.
void draw_nodes_marked();
// The arrow of an element's magnetisation (m1, m2) at its centre, its length scaled by the
// magnetisation scale to `length`.
void draw_ele_arrow(int element_key, int type, int se, float m1, float m2, float scale,
                    float length);
// Fills the superelement in the marking colour (line width 17600), the previous marking colour
// kept; status 1 for a key of 0 or below, else 0.
void draw_se_mark(int se, int colour, int& status);

}  // namespace quelm::model
