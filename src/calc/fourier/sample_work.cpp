/*
 * Supplies the bounds checks and double-precision copies on which the sampled-curve transforms
 * build. Callers first limit their sample and order counts here, then copy, so the copying itself
 * checks nothing.
 */
#include "calc/fourier/sample_work.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::calc {

int fourier_nint(float v) { return static_cast<int>(std::lround(v)); }

int samples_given(int n, std::span<const float> x, std::span<const float> y) {
  // A negative n passes through unchanged; callers must test for it.
  return std::min<int>(n, static_cast<int>(std::min(x.size(), y.size())));
}

int orders_held(std::span<const float> a, std::span<const float> b, std::span<const float> amp) {
  // Entry 0 of amp belongs to the mean, so amp holds one order fewer than its size; an empty amp
  // gives -1.
  return std::min({static_cast<int>(a.size()), static_cast<int>(b.size()),
                   static_cast<int>(amp.size()) - 1});
}

void set_if_held(std::span<float> v, std::size_t i, float value) {
  if (i < v.size()) v[i] = value;
}

void clear_orders(int count, std::span<float> a, std::span<float> b, std::span<float> amp) {
  for (int k = 1; k <= count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    a[i - 1] = b[i - 1] = amp[i] = 0.0f;
  }
}

SampleWork copy_samples(int n, std::span<const float> x, std::span<const float> y) {
  SampleWork w;
  // Needs n between 0 and both sizes, as samples_given and a test for small n ensure.
  w.x.assign(x.begin(), x.begin() + n);
  w.y.assign(y.begin(), y.begin() + n);
  return w;
}

std::vector<double> sample_angles(const std::vector<double>& x, double period) {
  std::vector<double> t(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) t[i] = kTwoPiD * x[i] / period;
  return t;
}

// Needs at least two values, since it divides by the size less one. Values 1, 3, 8 give 2.
double open_mean(const std::vector<double>& y) {
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < y.size(); ++i) sum += y[i];
  return sum / static_cast<double>(y.size() - 1);
}

}  // namespace quelm::calc
