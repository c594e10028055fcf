// The kernel of the Fourier analyses of sampled curves: the exact Fourier integrals of the
// piecewise-linear curve through the samples, segment by segment, and the rows of cos k theta
// and sin k theta at one angle that the sums over many orders walk through.
//
// Angles are radians in double precision; pi is the 4-byte value widened (kPiD), as every
// analysis of a sampled curve uses it. Coefficient arrays hold order k at index k - 1.
#pragma once

#include <cstddef>
#include <span>

namespace quelm::calc {

// cos k theta and sin k theta for the orders k = 1, 1 + step, 1 + 2 step, ... (as many as c and s
// hold), by turning the first pair on by step theta: the error grows with the order only by a
// few units of the last place.
void harmonic_row(double theta, int step, std::span<double> c, std::span<double> s);

// The rows of `harmonic_row` for each angle of `theta`, `count` orders each, one after the other
// in c and s (row r from index r * count; as many rows as theta has and c and s hold), the same
// to the last bit as row by row, four rows at a time.
void harmonic_rows(std::span<const double> theta, int step, std::size_t count,
                   std::span<double> c, std::span<double> s);

// Adds `weight` times the exact integrals (1/pi) of f(theta) cos k theta and f(theta) sin k theta
// over every segment of the piecewise-linear curve through the points (theta_j, v_j) to a[k - 1]
// and b[k - 1], for the orders k = 1, 1 + step, ... up to `last`. A segment whose end angles
// differ by no more than `skip` adds nothing; one that runs backwards adds with the opposite
// sign. With slope s = (v2 - v1) / (t2 - t1) a segment adds
//   a_k: s / (pi k^2) (cos k t2 - cos k t1) + (v2 sin k t2 - v1 sin k t1) / (pi k),
//   b_k: s / (pi k^2) (sin k t2 - sin k t1) - (v2 cos k t2 - v1 cos k t1) / (pi k).
// Points beyond the shorter of theta and v, and orders beyond a or b, are not used.
void add_segment_integrals(std::span<const double> theta, std::span<const double> v, int last,
                           int step, double weight, double skip, std::span<double> a,
                           std::span<double> b);

}  // namespace quelm::calc
