// A quarter of an axis-parallel ellipse as one node chain: the rounded transitions and the
// rounded bottom of a cage bar.
#pragma once

namespace quelm::model {

// Most intervals of one quarter (the store takes 499 nodes).
inline constexpr int kMaxQuarterIntervals = 498;

// `ndchn_ellipse_quarter`: the quarter of the ellipse about (cx, cy) between the start (x1, y1)
// and the end (x2, y2), each on one of its axes. The sampled axis u points in the direction
// psi (rad), the other axis v = u turned by +90 degrees; a is the semi-axis along u, b along v
// (both by magnitude). The coordinate along u steps evenly from the start's to the end's in
// n / 4 intervals (at least 1, at most 498), the one along v follows the ellipse on the side of
// the point that lies on the v axis; the ends are the given points exactly. a = 0 gives the
// straight chain of the two points. The chain is turned about the origin by theta (rad) and
// stored (double precision until the store).
void ndchn_ellipse_quarter(float cx, float cy, float a, float b, float x1, float y1, float x2,
                           float y2, float theta, float psi, int n);

}  // namespace quelm::model
