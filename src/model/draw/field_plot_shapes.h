// Shapes that the field plots and the model drawing share: the outer border of groups of
// superelements (the model contour, the material picture) and the shrunk corner polygon of one
// element. Both do nothing while graphics are off.
#pragma once

#include <cstdint>
#include <span>

#include "model/db/db_elements.h"

namespace quelm::model {

// Draws the border of the union of each group of superelements: keys[i] belongs to group
// groups[i] (1..group_count; other numbers take no part). A node chain that two superelements
// of one group share lies inside the group and is dropped; every other chain becomes a straight
// segment between its end nodes, or a run of at most 23 segments along the arc about the origin
// when the chain is marked as an arc and its ends lie on one circle within the arc tolerance.
// The segments of all groups are kept once each (a border between two groups appears once) in
// `contour_segments` and drawn with draw_line_dxf in colour 8, so that they go into an open
// DXF capture. Fewer than two segments draw nothing. The line width is the caller's.
void draw_se_group_outline(std::span<const std::int32_t> keys,
                           std::span<const std::int32_t> groups, int group_count);

// The corner and mid-side points of an element in element order, cartesian, pulled towards
// their centroid by the element shrink factor when it is 0.999 or less; n = 0 for an element
// that does not exist. While graphics are off x, y and n are left as they are.
void get_ele_polygon(int key, EleCoords& x, EleCoords& y, int& n);

}  // namespace quelm::model
