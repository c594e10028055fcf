// Straight node chains with shaped spacing: half-length intervals at the ends, spacing that
// grows from one end (growth 1.2) or from both ends towards a split point, and a quadrilateral
// divided into strips that are meshed one by one. The chains are turned about the origin by
// their angle (also when it is 0) and stored; while `ndchn_with_nodes` is 0 most only draw the
// straight line from start to end.
#pragma once

#include <span>

namespace quelm::model {

// Half-length first and last intervals: count n >= 4 gives n + 1 nodes (intervals d/2, d, ...,
// d, d/2 with d = L / (n - 1)); 3 gives the midpoint; 2 the ends. Nothing for counts below 1 or
// L <= 1e-6.
void ndchn_line_half_ends(float x1, float y1, float x2, float y2, int count, float angle);
// Half-length first interval, count nodes (3 for counts 2 and 3); the count used is written
// back (499 at most, 2 in contour-only mode). Counts of 0 or below lay nothing.
void ndchn_line_half_first(float x1, float y1, float x2, float y2, int& count, float angle);
// Half-length first interval and count + 1 nodes for counts of 3 and more; 2 nodes for a count
// of 1, 2 or below 0; nothing for 0. Always handed to the store.
void ndchn_line_half_first_extra(float x1, float y1, float x2, float y2, int count, float angle);
// Steps growing by 1.2 from the first step L / (count - 1) until the end is reached; the node
// before the end is put half-way. Coincident ends (within 1e-6) set the end to the start.
void ndchn_graded_line(float x1, float y1, float& x2, float& y2, int count, float angle);
// The last interval of the chain ndchn_graded_line would lay, nothing stored; `last` is left as
// it was in contour-only mode.
void ndchn_graded_last(float x1, float y1, float x2, float y2, int count, float angle, float& last);
// The last interval of a graded chain whose stop test lags one step (single precision).
void graded_last_interval(float x1, float y1, float x2, float y2, int count, float& last);
// Two geometric chains from both ends towards the split point that divides the line in the
// ratio first1 : first2; count nodes shared between them. Non-positive first steps lay the
// uniform chain.
void ndchn_graded_two_sided(float x1, float y1, float x2, float y2, float first1, float first2,
                            int count, float angle);

// Rows per column of the strip tables of ndchn_divided_quad.
inline constexpr int kStripRows = 20;
inline constexpr int kMaxStrips = 10;

// The quadrilateral P1..P4 (xq, yq) divided into counts[segment - 1] strips (at most 10,
// written back) between the sides P1->P2 and P4->P3; cross chains with the count that node
// distance dist / 2 gives across P1-P4, side pieces with the count of dist. The centre of
// strip i goes to xtab, ytab at row `segment`, column i (index (segment - 1) + 20 (i - 1)),
// unturned; each strip is meshed at its turned centre.
void ndchn_divided_quad(std::span<const float> xq, std::span<const float> yq, std::span<float> xtab,
                        std::span<float> ytab, int segment, float dist, std::span<int> counts,
                        float angle);

}  // namespace quelm::model
