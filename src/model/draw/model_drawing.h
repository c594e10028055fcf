// Drawing of model parts in the graphics window: elements filled or outlined, the mesh, and
// the routines not built yet, which only keep their places in the callers. Every routine
// returns at once while graphics are off and only reads the model. Drawing an item in the
// background colour erases it.
#pragma once

#include <string_view>

#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/draw/field_vectors.h"
#include "model/draw/material_picture.h"

namespace quelm::model {

// Colour indices of the model colour table used for highlights.
inline constexpr int kColourRed = 2;
inline constexpr int kColourGreen = 3;

// The node polygon of an element (corners and mid-side nodes in element order), pulled towards
// its centroid by the element shrink factor when that is 0.999 or less, as radius and angle in
// the polar co-system (angles on one branch when not shrunk), else cartesian; n = 0 for an
// element that does not exist. Nothing while graphics are off.
void ele_polygon(int key, EleCoords& x, EleCoords& y, int& n);
// Fills one element with the colour and pattern of its superelement (the colour's table
// entries), edged in the element outline colour; in the polar co-system the edges between
// nodes on one radius are bent. Nothing for an element of no superelement.
void draw_ele_fill_se(int access, int element_key);
// Fills the polygon of element `key` (access kByKey: by key) in the colour's table entries,
// straight-edged; style 0 with its edge in the element outline colour, any other without.
// Nothing for a colour below 1 or an element of no superelement; the co-system stays as it is.
// Callers mark with colour 1 a degenerate element, 8 (black) a mesh error.
void draw_ele_fill(int access, int key, int colour, int style);
// The current-direction mark of a superelement carrying the current density `curd`
// (draw_se_current_mark of winding_drawing.h).
void draw_se_magn(int se, float curd, int colour);
// Moves the pen, drawing nothing, to the point of the coordinate mode (2: radius and angle,
// any other x and y). Nothing while graphics are off.
void draw_pnt_mark(int coord, float c1, float c2);
// A line from the pen position to the point of the coordinate mode; in the polar mode (2) it
// follows the arc about the origin (`arc_points`, straight where the radii differ). Nothing
// while graphics are off.
void draw_path_arc(int coord, float c1, float c2);

// The polar arc polyline of arc_polar_points (model/geometry/plane_geometry) in the colour,
// the picture flushed (nothing while graphics are off).
void draw_arc_polar(float r1, float phi1, float r2, float phi2, int n, float phi0, int colour);
// The outline of one element (access 2: by key) in the colour, shrunk as ele_polygon; in the
// polar co-system an edge between nodes on one radius follows the arc unless its chord passes
// near the origin. The colour is set also while graphics are off. The background colour erases.
void draw_ele_outline(int access, int element_key, int colour);
// The outline of every element of a superelement, in table order, in the element outline
// colour, which also becomes the mesh colour word; free elements are not drawn.
void draw_mesh();

}  // namespace quelm::model
