// Node chains along a stretch of a closed outline (find_closed_polyline): one chain per piece
// between two vertices, each by ndchn_between_points, pieces too short or already covered by a
// node chain left out, new chains pulled onto the ends of chains nearby, arc lines of the
// geometry built as arcs about the origin.
#pragma once

#include <cstdint>
#include <span>

#include "model/cad/closed_polyline.h"

namespace quelm::model {

// `ndchn_along_polyline`: dist_type and side as the two-point builder's (side 1 dense towards
// the stretch's end, 2 its begin, 3 both); merge 2 builds an unflagged stretch as one chain.
// The stretch runs from the vertex with bkey found after index bidx (1-based; out: its index)
// to the next with ekey (eidx out); (bx, by) and (ex, ey) are its end points. n, node_dist and
// mean_dist in and out as the menu hands them on. Status 0; 24 for n < 2; 23 when ekey is not
// on the outline; 211 when side 3 meets a short or covered piece up to the middle; 22 when a
// side-3 middle finds no room; else the status of the last chain built.
void ndchn_along_polyline(int dist_type, int side, int merge,
                          std::span<const PolylineVertex> vertices,
                          std::span<const std::int32_t> lines, int nvert, int& n, int& status,
                          float bx, float by, float ex, float ey, int bkey, int ekey, int& bidx,
                          int& eidx, float& node_dist, float& mean_dist);

}  // namespace quelm::model
