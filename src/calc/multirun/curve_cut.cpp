/*
 * Cuts a sampled curve in place by scanning back from its last sample; the step variant passes a
 * local copy of the count, so that the caller's own stays as it was.
 */
#include "calc/multirun/curve_cut.h"

#include <algorithm>

namespace quelm::calc {

void calc_multi_search(std::span<float> x, std::span<float> y, int& n, int& m, float cut) {
  const int last = std::min<int>(n, static_cast<int>(std::min(x.size(), y.size())));
  m = n;
  if (last < 1) return;
  n = m = last;
  auto X = [&](int i) -> float& { return x[static_cast<std::size_t>(i - 1)]; };
  auto Y = [&](int i) -> float& { return y[static_cast<std::size_t>(i - 1)]; };
  // Written as a negation so that a last x of NaN also leaves the samples alone.
  if (!(X(last) > cut)) return;
  int j = last;
  while (j > 1 && X(j - 1) > cut) --j;
  if (j > 1) {
    Y(j) = Y(j - 1) + (cut - X(j - 1)) / (X(j) - X(j - 1)) * (Y(j) - Y(j - 1));
    X(j) = cut;
  }
  n = m = j;
}

void calc_multi_search_step(std::span<float> x, std::span<float> y, int n, int& m, float step,
                            int count) {
  int last = n;
  calc_multi_search(x, y, last, m, static_cast<float>(count) * step);
}

}  // namespace quelm::calc
