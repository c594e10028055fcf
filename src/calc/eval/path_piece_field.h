// The path evaluations along the path's own points: a polyline cut into its straight stretches
// inside the elements it crosses, and the field of one element at cartesian points of such a
// stretch. Integrals over the stretches add up, so the pieces of a path give the whole path.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "calc/fe/element_nodes.h"

namespace quelm::calc {

using PathPoint = std::array<double, 2>;  // cartesian metres

// One straight stretch of a path inside element `key`. `other` is the element across the side
// along which the stretch runs (both ends on the side, within 1e-5 of its length), 0 when the
// stretch runs through the element or along the mesh boundary: along a side the tangential
// field differs on the two sides, and the evaluations take the mean of both.
struct PathStretch {
  int key = 0;
  int other = 0;
  std::array<PathPoint, 2> p{};
  bool first_of_element = false;  // the first stretch of a passage through the element
};

// The stretches of the polyline (cartesian metres) in path order: the walk through the mesh
// (walk_polyline; across gaps of the mesh by the node chains), each passage cut at the path's
// corners inside the element. Stretches of no length (a passage through a node) are left out.
// Empty for fewer than two points or a model without node chains; more than 10000 points are
// refused with " Number of points too large !!".
std::vector<PathStretch> path_stretches(std::span<const double> x, std::span<const double> y);

// Local coordinates of the point (px, py) in the element of `type` whose geometry nodes are at
// (x, y) (model coordinates): Newton's method on the element mapping from the centre, to 1e-12
// (one step for straight-sided elements). False when the mapping is singular there.
bool element_local_point(int type, const float* x, const float* y, double px, double py,
                         double& xi, double& eta);

// The field of one stored element at cartesian points: B of the real and the imaginary
// potentials in x and y ((r, z) in r-z models), divided by `len`. In a polar model the element
// is computed in (r, phi), the point's angle on the branch of its nodes, and (Br, Bphi) turned
// into x and y at the point; an element that touches the origin is computed in x-y.
class PieceField {
 public:
  // False for a key not in use.
  bool load(int key);
  void at(double px, double py, double* b_re, double* b_im) const;
  const EleData& element() const { return e_; }
  float len = 1.0f;  // the divisor; `load` sets the element's relative length

 private:
  EleData e_;
  int coord_ = 0;
  bool complex_ = false;
  std::array<float, kEleDim * kEleDim> m_{};
};

}  // namespace quelm::calc
