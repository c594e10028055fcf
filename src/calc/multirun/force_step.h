// The force and torque of one position along a path through the air (the force step of the
// multi-position runs): by the Maxwell stress summed over the path's elements, or by virtual
// work on the part the path encloses.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// Force (x, y), its magnitude and the torque about the origin, per millimetre of model depth
// (the path integrals in N/m and N m/m times 0.001); in the r-z model the axial force in N,
// unscaled, with force x and torque 0.
struct StepForce {
  float fx = 0.0f, fy = 0.0f, f_abs = 0.0f, torque = 0.0f;
};

// `elements` and `edges` are the path's trace (entry and exit edges per element). Method 0:
// virtual work on the part inside the path taken as a closed polygon (an open path of a polar
// model is closed through the centre, its two radial sides a hair beyond the path's ends, so
// that the nodes on the sides of a sector model move with the part); any other method: the
// Maxwell stress with Romberg extrapolation per element, the trace first joined where it passes
// from element to element through a node (join_path_at_nodes; round the start of a closed path
// as well), so that a path along element sides or through vertices sums one unbroken chain of
// sub-paths. Fewer than 2 points give zeros.
// `error` is 1 (outputs 0 for the Maxwell stress) when the path leaves the air space. A
// positive `draw` lets the Maxwell-stress integration draw its sub-paths.
// The polygon of the part a path encloses: the path itself, or, for an open path of a polar
// model, the path closed through the centre with its radial sides a hair beyond its ends.
void part_polygon(std::span<const float> px, std::span<const float> py, std::vector<float>& x,
                  std::vector<float>& y);

void calc_force_step(std::span<const float> px, std::span<const float> py,
                     std::span<const std::int32_t> elements,
                     std::span<const std::array<std::int32_t, 2>> edges, int method,
                     StepForce& out, int& error, int draw);

}  // namespace quelm::calc
