// Evaluation points of a path through the mesh: for every element that a polyline crosses, the
// point where the path enters it, the middle and the point where it leaves, in model and in the
// element's local coordinates, so that node values can be interpolated with the element's shape
// functions.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quelm::calc {

inline constexpr std::string_view kTooFewPathPoints = " Number of points too small !!";

// The n points of the polyline (cartesian m) are walked through the mesh with their ends drawn
// 1.2 % of the end segments inwards (off element edges and nodes). For each element crossed,
// three points are appended: entry, middle (the mean of entry and exit and of their local
// coordinates) and exit, each with the element key; `out_count` = 3 x the elements. The entry
// and exit points are recomputed on the element's entry and exit edges from the path segments
// (a crossing just beyond an edge end, within 10 % of the edge length, is taken 1 % inside the
// edge; no crossing at all gives the middle of the edge). The crossings are sought from the
// segment of the previous one on, except the entry of the first element, which on a closed path
// lies on its last segment. A path that begins or ends inside an element enters or leaves it at
// its first or last point (as given, else as drawn inwards). A path that crosses no element leaves
// the outputs as they were; fewer than 2 points are refused with the message above (count 0),
// more than 10000 with " Number of points too large !!" (outputs as they were).
void trace_path_values(std::span<const float> xs, std::span<const float> ys, int n,
                       std::vector<std::array<float, 2>>& out_xy,
                       std::vector<std::array<float, 2>>& out_local,
                       std::vector<std::int32_t>& out_keys, int& out_count);

}  // namespace quelm::calc
