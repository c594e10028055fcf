// Where one level of the nodal potential crosses an element: the segment of a linear triangle
// or a bilinear quadrilateral, with the identifiers of the two crossed edges, so that the
// segments of neighbouring elements can be joined into continuous lines. Second-order elements
// are split into four first-order pieces.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::calc {

// Points of one segment (a triangle gives 2, a quadrilateral at most 12).
inline constexpr int kLevelSegmentPoints = 200;
using LevelPoints = std::array<float, kLevelSegmentPoints>;
// Entry edge (lower end, upper end), then exit edge.
using LevelEdges = std::array<std::int32_t, 4>;

// Status 0 when a segment was produced, 1 when not.
inline constexpr int kLevelSegment = 0;
inline constexpr int kNoLevelSegment = 1;

// The level segment of a triangle with node identifiers, coordinates and values: the edges
// (1, 2), (2, 3), (3, 1) in order; an edge a -> b is crossed upward when v(a) <= L < v(b) and
// downward when v(b) < L <= v(a). Exactly two crossings give a segment.
void tri_level_segment(float level, const std::int32_t* ids, const float* x, const float* y,
                       const float* v, int& npts, float* xs, float* ys, LevelEdges& edges,
                       int& status);
// The same for a quadrilateral of corners (1, 1), (-1, 1), (-1, -1), (1, -1): the first two
// crossings, joined by points marched along the bilinear level curve in steps of 0.2.
void quad_level_segment(float level, const std::int32_t* ids, const float* x, const float* y,
                        const float* v, int& npts, float* xs, float* ys, LevelEdges& edges,
                        int& status);

// The plotted value of a node with potential columns (re, im) in evaluation mode 1 (the value
// at time t, phase f t), 2 (modulus), 3 (real part) or 4 (imaginary part); f the field
// frequency.
float flines_node_value(int mode, float time, float freq, float re, float im);

// An element read for its level segments: up to nine nodes (a centre node added to an
// eight-node quadrilateral), their identifiers, coordinates and plotted values (times r in an
// r-z model).
struct LevelElement {
  int key = 0, type = 0, sekey = 0, n = 0;
  std::array<std::int32_t, 10> id{};
  std::array<float, 10> x{}, y{}, v{};
};

// Reads element `key` for evaluation mode and time: type 5 gets the values of its mid-side
// nodes from the element field, type 4 a centre node whose identifier is the sum of its keys.
void read_level_element(int key, int mode, float time, LevelElement& e);
// The level segment of sub-element `sub` (1..4 for types 3, 4 and 5; ignored otherwise).
void level_element_segment(const LevelElement& e, int sub, float level, int& npts, float* xs,
                           float* ys, LevelEdges& edges, int& status);
// The number of sub-elements of an element type (4 for types 3, 4 and 5, else 1).
[[nodiscard]] int level_sub_count(int type);

// `ele_level_segment`: reads the element by `access` (first, next, or `key` again) and gives
// the segment of its next sub-element; `sub` counts the sub-elements and is 0 when the element
// is finished. An element of no superelement gives no segment. Called while the co-system is
// x-y or r-z.
void ele_level_segment(int mode, float time, int access, float level, int& key, int& sub,
                       int& npts, float* xs, float* ys, LevelEdges& edges, int& status);

}  // namespace quelm::calc
