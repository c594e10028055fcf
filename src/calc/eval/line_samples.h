// The air-gap quantities sampled along a line of points through the mesh (`eval_line_plot`),
// as the multi-position runs take them at every position: the abscissa, the normal and
// tangential force density, the radius and the normal and tangential flux density.
//
// This is the least version of the line evaluation: the line is sampled at the points where it
// enters, crosses the middle of and leaves each element it crosses, without the resampling to
// equal steps.
#pragma once

#include <span>
#include <vector>

namespace quelm::calc {

struct LineEval {
  std::vector<float> x;       // abscissa: degrees turned from the first sample (polar flag 1),
                              // else the position on the line from its first point (m)
  std::vector<float> fn, ft;  // (B_N^2 - B_T^2) / 2 mu0 and B_N B_T / mu0 (N/m2)
  std::vector<float> radius;  // mm
  std::vector<float> bn, bt;  // T: radial and tangential (polar flag 1), else normal and along
  std::vector<float> along;   // m: the position along the line (from its first point)
  std::vector<float> bx, by;  // T: the cartesian components
};

// The samples of the polyline (cartesian m); at most `capacity` of them. Fewer than 2 points
// or a line that misses the mesh give no samples. Returns their count.
int eval_line_plot(std::span<const float> xs, std::span<const float> ys, int polar,
                   LineEval& out, int capacity);

}  // namespace quelm::calc
