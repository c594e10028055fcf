// Tests of the model entities that take part in a multi-position run: whether an entity lies
// inside a polygon, which entity lies at a picked point, and whether the boundary conditions
// are complete before a field calculation.
#pragma once

#include <span>
#include <string>

namespace quelm::calc {

// Whether the entity (0 node, 1 element, 5 superelement, 6 subregion, 7 winding) lies strictly
// inside the polygon, by its representative node: the node itself, else the first node of the
// (first) element of the entity. `inside` 1 and result 0 when it does; result 0 with `kind` set
// to -1 for a kind above 7 or below 0 or a key of 0; result 1 otherwise (kinds 2 to 4, a winding
// without subregions, a node on the outline or outside).
int ent_in_polygon(int& kind, int key, std::span<const float> xs, std::span<const float> ys,
                   int& inside);

// The entity found by pick_region_at_point.
struct RegionPick {
  int kind = -1;   // kind found: 0, 1, 5, 6, 7; -1 none
  int key = 0;
  std::string name;  // the 4-character name of a subregion or winding, blank-padded
  int flag = 0;      // wire flag of a winding's first subregion
  float value = 0.0f;  // current of the entity
  float turns = 1.0f;
  int error = 1;     // 0 found, 1 not found
};

// The entity of the requested kind at (x, y) (m): kind 0 the nearest node within the pick
// distance; kind 1 the element at the point; kinds 5, 6, 7 the outermost of the superelement,
// subregion and winding above that element. A key code of 46 returns at once. The entity found
// is highlighted (colour 8 for subregions and windings when `alt_colour`). " No mesh at pointer
// location" when nothing lies there, "Data error: Goto Mesh: Delete Mesh, Define Mesh new" when
// the element belongs to no entity of the kind.
RegionPick pick_region_at_point(float x, float y, int key_code, int kind, bool alt_colour = false);

// The boundary test before a field calculation: error 0 when the conditions are complete; 1
// with "Red nodechains have no mesh on one side and no boundary-conditions " (row 24), " Boundary
// conditions not defined !!" or " Zero potentail not defined !!".
void check_bcond(int& error);

}  // namespace quelm::calc
