// Making (or re-making) the superelement enclosed by the node chains around a point and meshing
// it with a chosen element kind and order.
#pragma once

#include <functional>
#include <string>

#include "base/status.h"

namespace quelm::model {

// Defines and meshes the superelement around (x, y) with elements of `kind` (1 linear
// triangles, 2 linear quadrilaterals, 3 quadratic triangles, 4 quadratic quadrilaterals) of
// `order` (1 or 2); `con1` is the mesh parameter mesh.con1 for this meshing, `improve` the
// improvement switch of the mesh generator. The kind comes back adjusted to the outline
// (triangles only for a free outline, quadrilaterals of the order otherwise); `se` receives the
// superelement key and `flag` 1. A point inside an existing mesh re-makes it: the new elements
// take the material values and superelement-link sign of the old first element, the record its
// colour, material, velocity, length, current density and subregion (and stays in the
// subregion's list); when the new mesh cannot be made, the old one is put back unchanged.
// Status 0; 2 no closed loop of node chains around the point (text empty, point marked); the
// status and text of the superelement definition or of the mesh generator otherwise. When the
// meshing leaves the node chains of mixed order, every mesh is raised to second order.
// `choose_kind`, when given, is asked for the kind once the superelement is defined and only
// when its outline lets the kind be chosen (a mapped one); its answer replaces `kind`.
Status def_mesh_se_xy(float x, float y, int order, int& flag, int& kind, int improve, int& se,
                      float con1, std::string& text,
                      const std::function<int()>& choose_kind = {});

}  // namespace quelm::model
