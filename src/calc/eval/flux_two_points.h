// The magnetic flux between two points of the solved model, from the vector potentials of the
// nodes nearest to them (`calc_flux_two_points`).
#pragma once

#include <array>

namespace quelm::calc {

// For each point (metres) the node of the element under it that lies nearest (the first of
// equally near ones in the element's node order) is chosen, its coordinates returned in
// (x1n, y1n) and (x2n, y2n); a point on the model's border just off the mesh (the bulge of a
// curved border between its nodes) takes the element of the border there
// (model::find_ele_on_model_xy). Plane models (`coord_system` 0 or 2): flux = A2 - A1
// (V s/m); axisymmetric: |2 pi (r2 A2 - r1 A1)| (V s). False for a point outside the model:
// flux 0, the node coordinates unchanged.
bool calc_flux_two_points(const std::array<float, 2>& x, const std::array<float, 2>& y,
                          float& flux, float& x1n, float& y1n, float& x2n, float& y2n);

}  // namespace quelm::calc
