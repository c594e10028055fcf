// The jumps of the tangential field strength (quantity 14) and flux density (quantity 15)
// across the inner edges of the mesh, at the edge midpoints inside a region: where the
// discrete solution is least continuous.
#pragma once

#include <vector>

namespace quelm::calc {

inline constexpr int kEdgeJumpHt = 14, kEdgeJumpBt = 15;
inline constexpr int kEdgePointCapacity = 80000;  // points of the list and pending edges

// `plot3d_points`: the edge midpoints (cartesian) and their jumps.
struct EdgePoints {
  std::vector<float> x, y, value;
};

// `norm_tang_comp`: the normal and tangential parts of V1 = (v1x, v1y) and V2 = (v2x, v2y)
// relative to the edge pa -> pb (in a polar model dy is multiplied by the radius of pm).
void norm_tang_comp(const float* pa, const float* pb, const float* pm, float v1x, float v2x,
                    float v1y, float v2y, float& nrm1, float& nrm2, float& tan1, float& tan2);

// `plot3d_edge_values`: the jumps of the quantity (14 or 15; any other gives an empty list)
// on every inner edge whose midpoint lies strictly inside the rectangle (x1, y1) .. (x2, y2):
// |v + v'| of the two sides' tangential parts (in A/m for 14, T for 15; the magnetisation
// taken off for 14 in a static field), in an AC field the modulus of the complex sum.
// Collection stops with a message when the list or the pending edges reach their capacity.
void plot3d_edge_values(EdgePoints& points, float x1, float y1, float x2, float y2, int quantity);

}  // namespace quelm::calc
