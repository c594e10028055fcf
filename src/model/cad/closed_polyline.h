// The closed outline of geometry lines around a picked point: from the nearest line, always the
// sharpest left turn, until the walk is back on the first line in the first direction.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// Continuation codes of the outline's vertices.
inline constexpr int kOutlineStraight = 0;  // one line goes on, nearly straight
inline constexpr int kOutlineCorner = 1;    // one line goes on, at a corner
inline constexpr int kOutlineBranch = 2;    // several lines meet: the sharpest left turn taken
inline constexpr int kOutlineDeadEnd = 3;   // no line goes on

// Room of the outline lists and of the fill outline.
inline constexpr int kOutlineVertices = 30500;
inline constexpr int kOutlineFillPoints = 30504;

// Status of find_closed_polyline.
inline constexpr int kOutlineFound = 0;
inline constexpr int kOutlineNone = 1;
inline constexpr int kOutlineNotAround = 2;

// `polyline_vertex_list`: geometry point key and continuation code per vertex, in walking order.
struct PolylineVertex {
  std::int32_t key = 0;
  std::int32_t code = 0;
};

// `nearest_geom_line`: the line whose perpendicular foot from (x, y) lies within it and is
// nearest in normalised window coordinates (arcs as their chords). none 1 and distance 1e20
// when no line qualifies.
void nearest_geom_line(float x, float y, int& key, float& distance, int& none);

// `find_closed_polyline`: the outline around (x, y). Vertex k joins line k to line k - 1; line
// 1 is the nearest line and the picked point lies on its left in walking order. Status 0 found
// with the point inside (the region filled and its corners marked), 2 closed but the point not
// inside, 1 none (no line, the point on the nearest line's direction, a dead end, the vertex
// limit, or an outline of more fill points than the room holds). n the vertex count.
void find_closed_polyline(float x, float y, std::vector<PolylineVertex>& vertices,
                          std::vector<std::int32_t>& lines, int& n, int& status);

}  // namespace quelm::model
