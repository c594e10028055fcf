// Force and torque along a polyline through the air by the Maxwell stress, summed over the
// elements the polyline crosses with Romberg extrapolation per element.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "calc/eval/maxwell_force.h"

namespace quelm::calc {

// Sums the element stress integrals of the listed elements about (xc, yc) (cartesian; turned
// into (r, phi) in polar models): per element 1, 2, 4 ... 512 steps with Romberg extrapolation
// until the largest last correction of the force components is at most 1e-6 of the
// extrapolated force's magnitude (absolute below 1e-10; AC solutions include the pulsating
// pair). Entries whose edge pair holds -1 are skipped, except the first and the last entry of
// an open path whose end points are given: its sub-path begins at the start point, or ends at
// the end point, so that paths that meet end to end (the arcs of a circle) sum to the whole
// path. Results times 795774.7; in AC solutions force and torque are halved (mean values) and
// the extremes are mean -/+ pulsating part. `status` becomes 1 when an element is not air;
// the message line says so once for the path, whatever `status` held before.
struct PathEnds {
  std::array<float, 2> start{};  // cartesian, metres
  std::array<float, 2> end{};
};
void sum_force_elements(float xc, float yc, std::span<const std::int32_t> elements,
                        std::span<const std::array<std::int32_t, 2>> edges, PathForce& out,
                        int& status, const PathEnds* ends = nullptr);

// The same for a polyline, which is first traced through the mesh into `elements` and `edges`;
// where the trace passes from element to element through a node (a path along element sides
// or through vertices) the elements round the node are put in, so that the sub-paths join
// into one path (join_path_at_nodes; a closed polyline is joined round its start as well). An
// open polyline includes the pieces from its start point and to its end point.
void sum_force_polyline(float xc, float yc, std::span<const float> x, std::span<const float> y,
                        PathForce& out, std::vector<std::int32_t>& elements,
                        std::vector<std::array<std::int32_t, 2>>& edges, int& status);

// Force and torque about (xc, yc) (cartesian) by the Maxwell stress along the polyline's own
// points: its straight stretches inside the elements it crosses (path_stretches), each with
// Romberg extrapolation as above, the mean of both sides where a stretch runs along an element
// side; so a short path counts its own length and the pieces of a path add up to the whole
// path. `elements` receives the elements crossed; `status` becomes 1 when one is not air
// (its stretches then count nothing). Extremes and AC values as sum_force_elements.
void sum_force_path_pieces(float xc, float yc, std::span<const float> x,
                           std::span<const float> y, PathForce& out,
                           std::vector<std::int32_t>& elements, int& status);

}  // namespace quelm::calc
