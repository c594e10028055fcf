// The cut of a sampled curve at one period (or at a multiple of a step), in place, before its
// Fourier analysis.
#pragma once

#include <span>

namespace quelm::calc {

// Samples 1..n of x (ascending) and y. When x(n) lies beyond the cut, the curve ends at the
// first sample j above the cut, moved onto the cut with y interpolated linearly from samples
// j - 1 and j; n and m become j. Otherwise nothing changes (m = n). The search stops at the
// first sample: a curve that starts beyond the cut is cut to that sample (n = m = 1, tables
// unchanged). n is kept within the tables.
void calc_multi_search(std::span<float> x, std::span<float> y, int& n, int& m, float cut);

// The same cut at count x step (in single precision); n is only read, the new end is m.
void calc_multi_search_step(std::span<float> x, std::span<float> y, int n, int& m, float step,
                            int count);

}  // namespace quelm::calc
