// Geometric queries on single elements: centre, area, rotation into the radial direction,
// orientation check. They read the model and never change it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quelm::model {

// Mean of the cartesian coordinates of all nodes of the element's list (corner and middle
// nodes alike); (0, 0) for an empty list. The element's type comes back too.
void get_ele_centre(int key, int& type, float& cx, float& cy);
// Mean of the cartesian coordinates of the element's nodes, at most the first kMaxEleNodes of
// its list; (0, 0) without nodes.
void ele_center(int element_key, float& cx, float& cy);
// The centre of get_ele_centre as radius and angle.
void get_ele_centre_pol(int key, int& type, float& r, float& phi);
// Signed area from the corners of the type (positive counter-clockwise); middle nodes are
// ignored.
float calc_ele_area(int type, int key);
// Total area of the listed elements by element integration; with `draw` not 0 each element is
// also filled in its superelement's colour.
float calc_ele_area_sum(std::span<const std::int32_t> keys, int draw);
// Rotates (vx, vy) by the polar angle of the element centre: mode 2 from radial/tangential to
// x/y, any other mode from x/y to radial/tangential. Returns the element type.
int get_ele_radial_dir(int key, int mode, float& vx, float& vy);
// Marks the first three nodes of an element whose corners do not run counter-clockwise;
// elements with a node at the origin are not checked. The status is always 1.
int check_ele_shape(int key, int type);
// Whether the element's corners run counter-clockwise round a positive area; elements with a
// node at the origin pass unchecked (the rule by which check_ele_shape marks).
bool ele_shape_ok(int key, int type);
// Whether the element spans an area of its own, wherever it lies: its corners by the rule of
// its type are distinct nodes (but for the node at the origin, where a quadrilateral of a
// structured mesh closes to a triangle), and its signed corner area is positive and more than a
// millionth of its longest corner distance in height (no zero-area or inverted element).
bool ele_area_sound(int key, int type);

// Twice the signed corner area of the element by the rule of its type, in double precision.
double ele_doubled_area(int type, int key);
// The area the mesh of the model covers (m^2): the corner areas of all its elements.
double mesh_area_total();
// Whether the point lies inside the element's corner shape (the triangles of its type's area
// rule), farther from each side than `margin` times the element's longest corner distance:
// inside it, not on its edge.
bool ele_holds_point(int key, double x, double y, double margin);

// The corner shape of an element as its type's area rule takes it: a triangle (corners 0, 1,
// 2) or a quadrilateral (the triangles 0, 1, 2 and 0, 2, 3), counter-clockwise; kept apart
// from the model, so that a shape can be asked after its element has gone.
struct EleCorners {
  int n = 0;  // 3 or 4 (0: no shape)
  std::array<float, 4> x{}, y{};
};
EleCorners ele_corners(int key);
// `ele_holds_point` for a kept shape (a negative margin takes points that far outside too).
bool corners_hold_point(const EleCorners& c, double x, double y, double margin);

}  // namespace quelm::model
