// The elements that a polyline crosses, in path order, without edge numbers; and the
// double-precision point search along such walks, with element edges followed as arcs in the
// polar coordinate mode.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// Lists the elements the polyline (2 to 10000 points, cartesian metres) crosses, each once per
// passage. With the class filter on, only elements of the class of their stretch's first
// element are listed. A stretch that comes back to its first element ends there; in the polar
// mode a path of more than 10 points on one radius is walked as one stretch only. Trailing
// copies of the first element are dropped, and outside thermal problems a list of one or two
// elements is no trace (count 0). A model without node chains or a point count outside the
// limits leaves `elements` as it was (more than 10000 points are refused with
// " Number of points too large !!"); a polyline shorter than 1e-20 m gives 0. Returns the
// count.
int trace_line_elements(int class_filter, std::span<const float> x, std::span<const float> y,
                        std::vector<std::int32_t>& elements);

// The element whose outline (all its nodes; in the polar mode edges spanning more than 0.15 rad
// as arcs) holds the point or has it on its boundary, tested in double precision: its key and
// the mean of its node coordinates, `not_found` 0. None: key 0, the point as centre,
// `not_found` 1.
void find_ele_at_xy_dp(double x, double y, double& cx, double& cy, int& key, int& not_found);

// In the polar coordinate mode the points of the edge p1 -> p2 along the arc between their
// radii and angles: nint(20 |dphi|) points (at most `capacity`) when the angles differ by more
// than 0.15 rad, else the two ends. The last point is p2 itself. Returns the count.
int edge_arc_points(int capacity, double x1, double y1, double x2, double y2,
                    std::vector<double>& xs, std::vector<double>& ys);

// Brings the angles onto one branch: when they span pi or more, 2 pi is added to those lying pi
// or more below the largest; then all are shifted by 2 pi while the smallest exceeds 2 pi in
// magnitude.
void unwrap_angles_dp(std::span<double> angles);

// The edge of the element that the segment from its centre to the target crosses: its number
// and corner nodes. For a quadrilateral a negative `edge` -e asks for the edge opposite edge e
// instead; `edge` comes back positive. Returns the edge number, 0 when none is crossed.
[[nodiscard]] int ele_exit_edge(int element, int& edge, int& node1, int& node2, double tx, double ty);

}  // namespace quelm::calc
