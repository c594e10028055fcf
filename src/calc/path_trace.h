// The mesh elements that a polyline crosses, in path order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// Element class: 3 magnet (a magnetisation component above 0), 2 ferromagnetic (|relative
// reluctivity| below 1), 1 air or conductor; 0 for key 0.
int ele_class(int element);

// Walks the polyline (2 to 10000 points, cartesian metres) through the mesh and lists the
// elements crossed, in path order, each once per passage; a closed path (last point equal to
// the first) does not end with a repeat of the first element. `air_flag` becomes 2 when a
// listed element is ferromagnetic or a magnet. Returns the count; 0 for a model without node
// chains or a point count outside the limits. `edges` holds an (entry, exit) pair per element.
int trace_polyline_mesh(int& air_flag, std::span<const float> x, std::span<const float> y,
                        std::vector<std::array<std::int32_t, 2>>& edges,
                        std::vector<std::int32_t>& elements);

}  // namespace quelm::calc
