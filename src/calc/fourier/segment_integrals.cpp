#include "calc/fourier/segment_integrals.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/numbers.h"

namespace quelm::calc {

void harmonic_row(double theta, int step, std::span<double> c, std::span<double> s) {
  const std::size_t count = std::min(c.size(), s.size());
  if (count == 0) return;
  c[0] = std::cos(theta);
  s[0] = std::sin(theta);
  const double turn = static_cast<double>(step) * theta;
  const double ct = std::cos(turn), st = std::sin(turn);
  for (std::size_t i = 1; i < count; ++i) {
    c[i] = c[i - 1] * ct - s[i - 1] * st;
    s[i] = s[i - 1] * ct + c[i - 1] * st;
  }
}

void add_segment_integrals(std::span<const double> theta, std::span<const double> v, int last,
                           int step, double weight, double skip, std::span<double> a,
                           std::span<double> b) {
  const std::size_t points = std::min(theta.size(), v.size());
  last = std::min({last, static_cast<int>(a.size()), static_cast<int>(b.size())});
  if (points < 2 || last < 1 || step < 1) return;
  const auto count = static_cast<std::size_t>((last - 1) / step + 1);

  // 1 / (pi k) and 1 / (pi k^2) of each order, with the weight.
  std::vector<double> inv1(count), inv2(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double k = static_cast<double>(1 + static_cast<int>(i) * step);
    inv1[i] = weight / (kPiD * k);
    inv2[i] = weight / (kPiD * k * k);
  }
  std::vector<double> c1(count), s1(count), c2(count), s2(count);
  harmonic_row(theta[0], step, c1, s1);
  for (std::size_t j = 1; j < points; ++j) {
    harmonic_row(theta[j], step, c2, s2);
    const double dt = theta[j] - theta[j - 1];
    if (std::fabs(dt) > skip) {
      const double v1 = v[j - 1], v2 = v[j];
      const double slope = (v2 - v1) / dt;
      for (std::size_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(static_cast<int>(i) * step);
        a[k] += slope * inv2[i] * (c2[i] - c1[i]) + (v2 * s2[i] - v1 * s1[i]) * inv1[i];
        b[k] += slope * inv2[i] * (s2[i] - s1[i]) - (v2 * c2[i] - v1 * c1[i]) * inv1[i];
      }
    }
    std::swap(c1, c2);
    std::swap(s1, s2);
  }
}

}  // namespace quelm::calc
