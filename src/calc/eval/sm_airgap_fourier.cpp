/*
 * Integrates each straight segment between neighbouring points in closed form and adds its share
 * to the cosine and sine sums. The points are first cut to what the arrays hold and the period is
 * settled, because the angles of the segments depend on it.
 */
#include "calc/eval/sm_airgap_fourier.h"

#include <algorithm>
#include <cmath>

namespace quelm::calc {

void calc_four_coeff_sm(int n, int c, int start, int orders, const std::array<int, 2>& modes,
                        std::span<const float> x, std::span<const float> y, float& mean,
                        std::span<float> a, std::span<float> b, float& period) {
  constexpr float kTwoPi = 6.2831855f, kPi = 3.1415927f, kInvPi = 0.31830987f;
  start = std::max(start, 0);
  c = std::clamp(c, 1, 2);
  // The two curves are interleaved: with start 1, point 3 of curve 1 is at index 6 and that of
  // curve 2 at 7.
  auto at = [&](int i) { return static_cast<std::size_t>(2 * (start + i - 1) + c - 1); };
  n = std::max(n, 0);
  while (n > 0 && (at(n) >= x.size() || at(n) >= y.size())) --n;
  // Orders 1 .. N + 1 as far as the arrays hold them: cleared, and no order beyond them summed.
  const int last = std::min({orders + 1, static_cast<int>(a.size()), static_cast<int>(b.size())});
  for (int k = 1; k <= last; ++k) a[static_cast<std::size_t>(k - 1)] = b[static_cast<std::size_t>(k - 1)] = 0.0f;
  mean = 0.0f;
  const float t_end = n > 0 ? x[at(n)] : 0.0f;
  period = t_end;
  if (t_end <= 1e-6f) return;
  const float tol = 0.001f * t_end / static_cast<float>(n);
  float sum = 0.0f;
  for (int i = 1; i <= n; ++i) sum += y[at(i)];
  const int mode = modes[static_cast<std::size_t>(c - 1)];
  const bool mirror = mode != 0;
  // Mode 1, the half period repeated with opposite sign, has no mean; every other mode keeps
  // the mean of the points.
  mean = mode == 1 ? 0.0f : sum / static_cast<float>(n);
  if (mirror) period = 2.0f * t_end;
  // For odd orders the second half period adds the same integral as the first, so the half that is
  // given counts twice and even orders are stepped over.
  const float factor = mirror ? 2.0f : 1.0f;
  const int step = mirror ? 2 : 1;
  // With orders 6 and long enough arrays, a mirrored curve gets orders 1, 3, 5 and 7, any other 1
  // to 6.
  const int top = mirror ? last : std::min(orders, last);
  for (int i = 1; i < n; ++i) {
    const float x1 = x[at(i)], x2 = x[at(i + 1)], y1 = y[at(i)], y2 = y[at(i + 1)];
    const float t1 = kTwoPi * x1 / period, t2 = kTwoPi * x2 / period;
    // A segment of almost no width would make the slope below divide by nearly zero.
    if (std::fabs(t2 - t1) <= tol) continue;
    const float s = (y2 - y1) / (t2 - t1);
    for (int k = 1; k <= top; k += step) {
      const float fk = static_cast<float>(k);
      const float ks = factor * s / (kPi * fk * fk), kl = factor * kInvPi / fk;
      a[static_cast<std::size_t>(k - 1)] +=
          ks * (std::cos(fk * t2) - std::cos(fk * t1)) + kl * (y2 * std::sin(fk * t2) - y1 * std::sin(fk * t1));
      b[static_cast<std::size_t>(k - 1)] +=
          ks * (std::sin(fk * t2) - std::sin(fk * t1)) - kl * (y2 * std::cos(fk * t2) - y1 * std::cos(fk * t1));
    }
  }
}

}  // namespace quelm::calc
