/*
 * Turns a sampled curve into Fourier coefficients and back. The analysis treats each pair of
 * neighbouring samples as a straight segment and adds up closed-form integrals, so the samples
 * need not be equally spaced. Both directions measure the angle from x = 0, not from the first
 * sample, so the coefficients can go straight into the synthesis with the same period.
 */
#include "calc/eval/curve_fourier.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::calc {

namespace {

constexpr int kCurveFourierOrders = 50;

}  // namespace

void four_coeff(int n, int& orders, int& status, std::span<const float> x,
                std::span<const float> y, float& a0, std::span<float> a, std::span<float> b,
                std::span<float> amplitudes) {
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  // Eight samples allow 8/2 - 1 = 3 orders; nine give 3.5, which rounds up to 4.
  orders = std::min({orders, kCurveFourierOrders, static_cast<int>(std::lround(n / 2.0 - 1.0))});
  orders = std::max(orders, 0);
  // The count handed back also fits the shorter of a and b, which keeps the writes at k - 1 in
  // bounds.
  orders = std::min({orders, static_cast<int>(a.size()), static_cast<int>(b.size())});
  std::fill(a.begin(), a.end(), 0.0f);
  std::fill(b.begin(), b.end(), 0.0f);
  std::fill(amplitudes.begin(), amplitudes.end(), 0.0f);
  a0 = 0.0f;
  status = 1;
  if (n < 2) return;
  const double period = static_cast<double>(x[static_cast<std::size_t>(n - 1)]) - x[0];
  if (!(period > 0.0)) return;
  status = 0;
  double mean = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const double x1 = x[static_cast<std::size_t>(i)], x2 = x[static_cast<std::size_t>(i + 1)];
    mean += 0.5 * (y[static_cast<std::size_t>(i)] + y[static_cast<std::size_t>(i + 1)]) * (x2 - x1);
  }
  a0 = static_cast<float>(mean / period);
  if (!amplitudes.empty()) amplitudes[0] = std::fabs(a0);
  for (int k = 1; k <= orders; ++k) {
    const double w = kTwoPiDouble * k / period;
    double c = 0.0, s = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
      const double x1 = x[static_cast<std::size_t>(i)], x2 = x[static_cast<std::size_t>(i + 1)];
      // A vertical jump (two samples at the same x) has no area, and its slope would divide by
      // zero.
      if (x2 == x1) continue;
      const double y1 = y[static_cast<std::size_t>(i)], y2 = y[static_cast<std::size_t>(i + 1)];
      const double slope = (y2 - y1) / (x2 - x1);
      // Antiderivatives of (y1 + slope (x - x1)) cos(w x) and sin(w x).
      auto cos_part = [&](double t) {
        // Integration by parts: differentiating cancels the two slope sin(w t) / w terms and
        // leaves the segment times cos(w t).
        return (y1 + slope * (t - x1)) * std::sin(w * t) / w + slope * std::cos(w * t) / (w * w);
      };
      auto sin_part = [&](double t) {
        return -(y1 + slope * (t - x1)) * std::cos(w * t) / w + slope * std::sin(w * t) / (w * w);
      };
      c += cos_part(x2) - cos_part(x1);
      s += sin_part(x2) - sin_part(x1);
    }
    a[static_cast<std::size_t>(k - 1)] = static_cast<float>(2.0 * c / period);
    b[static_cast<std::size_t>(k - 1)] = static_cast<float>(2.0 * s / period);
    // A short amplitudes span drops the higher orders here without lowering the count.
    if (static_cast<std::size_t>(k) < amplitudes.size())
      amplitudes[static_cast<std::size_t>(k)] = static_cast<float>(2.0 * std::hypot(c, s) / period);
  }
}

void four_synth(std::span<float> out, std::span<const float> x, float period, int n, float a0,
                std::span<const float> a, std::span<const float> b, int orders) {
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(out.size())});
  orders = std::min({orders, static_cast<int>(a.size()), static_cast<int>(b.size())});
  for (int j = 0; j < n; ++j) {
    if (period == 0.0f) {
      out[static_cast<std::size_t>(j)] = 0.0f;
      continue;
    }
    // Here a0 is the full mean, so it enters unhalved.
    double v = a0;
    for (int k = 1; k <= orders; ++k) {
      const double t = kTwoPiDouble * k * x[static_cast<std::size_t>(j)] / period;
      v += a[static_cast<std::size_t>(k - 1)] * std::cos(t) + b[static_cast<std::size_t>(k - 1)] * std::sin(t);
    }
    out[static_cast<std::size_t>(j)] = static_cast<float>(v);
  }
}

}  // namespace quelm::calc
