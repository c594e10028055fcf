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

// One point marker of the symbol at (x, y) in model coordinates, in the colour number.
void draw_symbol(float x, float y, int colour, int symbol);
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
// One marker of the type at a point given in the coordinate mode (2: radius and angle), in the
// colour of the colour-table entry; flushed.
void draw_marker_cosys(float c1, float c2, int coord, int marker, int colour);
// A point marker in the current colour at a point of the coordinate mode (2: radius, angle).
void draw_pnt_mark(int coord, float c1, float c2);
// A line from the pen position to the point of the coordinate mode; in the polar mode (2) it
// follows the arc between the two radii and angles.
void draw_path_arc(int coord, float c1, float c2);
// A line from the pen position to (x, y); in the polar mode along the arc when both ends have
// the same radius.
void draw_to_arc(float x, float y);

// The polar arc polyline of arc_polar_points (model/geometry/plane_geometry) in the colour,
// the picture flushed (nothing while graphics are off).
void draw_arc_polar(float r1, float phi1, float r2, float phi2, int n, float phi0, int colour);
// One node chain from its start to its end node with markers at both ends and at its middle
// node (the colour's magnitude is used).
void draw_ndchn_ends(int mode, int chain, int colour);
// The marker of one node.
void draw_node(int mode, int node, int colour);
// One geometry line between its points.
void draw_lin(int mode, int line, int colour);
// The marker of one geometry point.
void draw_pnt_marker(int mode, int point, int colour);
// Marks the point in the overview inset when the overview is shown.
void mark_overview(float x, float y);
// When the inset view is open: closes it, opens it again around its point and clears the
// inset flag, so that it shows the model as it is now.
void refresh_inset_view();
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
// Fills a polygon of n corners in the current polygon attributes; mode 2 takes the corners as
// radius and angle and fills along arcs, any other mode fills the plain polygon.
void fill_polygon_arcs(int mode, const float* x, const float* y, int n);
// Fills the superelement in the marking colour (line width 17600), the previous marking colour
// kept; status 1 for a key of 0 or below, else 0.
void draw_se_mark(int se, int colour, int& status);
// A text label near a model point: character size `size` sixtieths of the window, centred
// vertically, set off below the point (labels of up to three characters also to the left, in
// the polar system towards the origin); colour 7 on the background 7 is drawn in 8. A blank
// text draws nothing.
void draw_text_at(float x, float y, std::string_view text, float size, int colour);
// Clears the graphics window and shows every picture again, deleting the scratch segments.
void redraw_pictures_plain();
// The coordinate-system symbol (X Y, R Z or R PHI by the model's system) and the picture
// labels; overdraw 1 draws over what is there (the background colour erases), hardcopy 1 for
// the hardcopy.
void draw_coord_axes(int colour, int overdraw, int hardcopy);

}  // namespace quelm::model
