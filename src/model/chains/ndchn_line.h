// Straight node chains and the node-count rule. A chain of n nodes (2 to 499) is laid between
// two points, optionally turned about the origin, and handed to the node-chain store; while
// `ndchn_with_nodes` is 0 only its contour is drawn (and captured for DXF).
#pragma once

namespace quelm::model {

// Largest number of nodes of one straight chain.
inline constexpr int kMaxLineNodes = 499;

// NINT: nearest integer, halves away from zero; saturated at the integer limits, 0 for NaN.
int nint(float x);

// Lays the chain from (x1, y1) to (x2, y2) with `count` nodes (above 499 cut to 499, 1 taken as
// 2, 0 or below: nothing), turned about the origin by `angle` when |angle| > 1e-6. A chain
// shorter than 1e-7 sets the end point to the start point and lays nothing.
void ndchn_line(float x1, float y1, float& x2, float& y2, int count, float angle);

// Settles the node count from the node distance and lays the chain (from copies of the
// coordinates): count >= 500 lays 499 nodes, 1 lays 2, 2..499 as given; count 0 derives it,
// NINT(L / dist) + 1 when dist > 0 and 1.3 L > dist, else 2, and writes it back; a negative
// count does nothing. A distance of 0 is returned as L / (nodes - 1) (L for a count of 1).
void ndchn_line_n(float x1, float y1, float x2, float y2, float& dist, int& count, float angle);

// The count ndchn_line_n derives for a chain of `length` at the node distance `dist`.
int ndchn_line_count(float length, float dist);

// Reconciles count and distance without laying anything: count >= 2 with dist 0 gives
// dist = L / (count - 1); count 0 with dist > 0 gives count = NINT(L / dist) + 1.
void ndchn_count_dist(float x1, float y1, float x2, float y2, float& dist, int& count);

// A real ratio as a count: 1 up to |x| = 0.5; beyond, |x| rounded down when its fraction is
// below 0.25 and up from 0.25 on.
int round_count(float x);

}  // namespace quelm::model
