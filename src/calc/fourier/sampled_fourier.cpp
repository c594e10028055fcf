/*
 * Transforms sampled curves into scaled Fourier coefficients and evaluates such a series again.
 * The two analysis routines limit the counts, integrate a double-precision copy segment by
 * segment, and multiply the results by correction factors that depend on the sample count.
 * four_coeff_row wraps four_coeff to fill one row of a table, and four_synth takes a mean and
 * coefficient arrays of the same layout, with order k at index k - 1. Early returns differ in
 * which outputs they have already written, so callers must heed the returned order count.
 */
#include "calc/fourier/sampled_fourier.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "calc/fourier/sample_work.h"
#include "calc/fourier/segment_integrals.h"

namespace quelm::calc {


void four_coeff(int n, int& orders, int extension, std::span<const float> x,
                std::span<const float> y, float& mean, std::span<float> a, std::span<float> b,
                std::span<float> amp) {
  n = samples_given(n, x, y);
  int count = std::min({orders, kFourCoeffOrders, fourier_nint(static_cast<float>(n) / 2.0f - 1.0f),
                        orders_held(a, b, amp)});
  orders = count;
  const bool extend = extension == kFourAntiperiodic || extension == kFourRaisedRepeat;
  // Extension nearly doubles the samples, so an extended curve may bring only half of the work
  // size.
  if (n > (extend ? kFourWorkSamples / 2 : kFourWorkSamples)) {
    orders = 0;
    mean = 0.0f;
    return;
  }
  if (n < 1) {
    mean = 0.0f;
    return;
  }
  const auto last = static_cast<std::size_t>(n - 1);
  // At this return only the order count has been written; the mean and the arrays keep the
  // caller's values.
  if (std::fabs(x[last]) < 1e-10f) return;
  if (count > 0) clear_orders(count, a, b, amp);
  mean = 0.0f;
  const float span = x[last] - x[0];
  if (n < 3 || span == 0.0f) return;

  SampleWork w = copy_samples(n, x, y);
  double period = span;
  if (extension == kFourAntiperiodic) {
    // This mode mirrors about zero, not about the middle of the end values: 1, 3, -1 continues
    // with -3, 1.
    extend_samples(w, [](double, double, double yj) { return -yj; });
    period *= 2.0;
  } else if (extension == kFourRaisedRepeat) {
    extend_samples(w, [](double y1, double yn, double yj) { return yj + yn - y1; });
    period *= 2.0;
  }
  // m counts the samples after extension, closing one included, and so sets the correction factors
  // below.
  const double m = static_cast<double>(w.y.size());
  const double m0 = open_mean(w.y);
  for (double& v : w.y) v -= m0;

  std::vector<double> ak(static_cast<std::size_t>(std::max(count, 0))), bk(ak.size());
  add_segment_integrals(sample_angles(w.x, period), w.y, count, 1, 1.0, 0.0, ak, bk);

  // Order 1 gets the square root of its factor, the other orders the plain one. For m = 5 these
  // are about 1.107 and 1.2625, so the results are not the bare integrals.
  const double f1 = std::sqrt(static_cast<double>(0.98f) * m / (m - 1.0));
  const double f = static_cast<double>(1.01f) * m / (m - 1.0);
  for (int k = 1; k <= count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const double g = k == 1 ? f1 : f;
    a[i - 1] = static_cast<float>(ak[i - 1] * g);
    b[i - 1] = static_cast<float>(bk[i - 1] * g);
    amp[i] = static_cast<float>(std::sqrt(ak[i - 1] * ak[i - 1] + bk[i - 1] * bk[i - 1]) * g);
  }
  mean = static_cast<float>(m0);
  set_if_held(amp, 0, std::fabs(mean));
  if (count <= 0) {
    // four_synth reads the first coefficients whatever its order count, so they must be 0 here for
    // it to return just the mean.
    set_if_held(amp, 1, 0.0f);
    set_if_held(a, 0, 0.0f);
    set_if_held(b, 0, 0.0f);
    return;
  }
  // Negligible orders become exact zeros.
  float largest = 0.0f;
  for (int k = 1; k <= count; ++k) largest = std::max(largest, amp[static_cast<std::size_t>(k)]);
  // The limit is relative to the corrected amplitudes: with a largest of 2 every order below
  // 0.0002 goes. If all are 0 the limit is 0 and nothing changes. The order count stays the same.
  const float floor = 1e-4f * largest;
  for (int k = 1; k <= count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (amp[i] < floor) a[i - 1] = b[i - 1] = amp[i] = 0.0f;
  }
}

void four_coeff_long(int n, int& orders, int half_wave, std::span<const float> x,
                     std::span<const float> y, float& mean, std::span<float> a,
                     std::span<float> b, std::span<float> amp, float& period) {
  n = samples_given(n, x, y);
  const int count = std::min({orders, kFourLongOrders,
                              fourier_nint(static_cast<float>(n) / 2.0f - 1.0f), orders_held(a, b, amp)});
  orders = count;
  if (n < 1) {
    period = 0.0f;
    return;
  }
  const auto last = static_cast<std::size_t>(n - 1);
  const float span = x[last] - x[0];
  period = span;
  // A short or negative span is still handed back as the period, but the mean and the arrays are
  // left as they were.
  if (span <= 1e-6f) return;
  if (n > kFourWorkSamples) {
    orders = 0;
    mean = 0.0f;
    return;
  }
  const SampleWork w = copy_samples(n, x, y);
  // Only the value 1 suppresses the mean, while any nonzero value takes the half-wave branch
  // below. The mean is reported but not subtracted from the samples.
  const double m = half_wave == 1 ? 0.0 : open_mean(w.y);
  mean = static_cast<float>(m);

  std::vector<double> ak(static_cast<std::size_t>(std::max(count, 0))), bk(ak.size());
  if (half_wave == 0) {
    add_segment_integrals(sample_angles(w.x, span), w.y, count, 1, 1.0, 0.0, ak, bk);
  } else {
    // The samples cover half of the period, so it doubles, and the integration steps through the
    // orders by 2 with weight 2. The skipped orders remain 0 in ak and bk and are written out as
    // zeros.
    period = 2.0f * span;
    add_segment_integrals(sample_angles(w.x, 2.0 * static_cast<double>(span)), w.y, count, 2, 2.0,
                          0.0, ak, bk);
  }
  const float nf = static_cast<float>(n);
  // One factor serves all orders here, and n is the plain sample count in both modes: 3 samples
  // give about 1.212, 50 give about 1.
  const double f = std::sqrt(0.98f * nf / (nf - 1.0f));
  for (int k = 1; k <= count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    a[i - 1] = static_cast<float>(ak[i - 1] * f);
    b[i - 1] = static_cast<float>(bk[i - 1] * f);
    amp[i] = static_cast<float>(std::sqrt(ak[i - 1] * ak[i - 1] + bk[i - 1] * bk[i - 1]) * f);
  }
  set_if_held(amp, 0, std::fabs(mean));
}

void four_synth(std::span<float> v, std::span<float> x, float period, int n, float mean,
                std::span<const float> a, std::span<const float> b, int orders) {
  // Even without points to compute, a nonzero period resets the first position to 0.
  if (n <= 0) {
    if (period != 0.0f && !x.empty()) x[0] = 0.0f;
    return;
  }
  n = std::min<int>(n, static_cast<int>(std::min(v.size(), x.size())));
  if (n <= 0) return;
  // The values are cleared before the period is tested, so a period of 0 yields zeros and leaves
  // the positions alone.
  std::fill(v.begin(), v.begin() + n, 0.0f);
  if (period == 0.0f) return;
  // The first position is overwritten, so the first value is that of angle 0, whatever the caller
  // had there.
  x[0] = 0.0f;
  orders = std::min({orders, static_cast<int>(a.size()), static_cast<int>(b.size())});
  // Order 1 is added even when `orders` is 0; missing arrays count as 0. With mean 1, a1 = 2 and
  // b1 = 0, the point at half the period gives 1 - 2 = -1.
  const float a1 = a.empty() ? 0.0f : a[0];
  const float b1 = b.empty() ? 0.0f : b[0];
  for (int p = 0; p < n; ++p) {
    const auto i = static_cast<std::size_t>(p);
    const float theta = x[i] * kTwoPi / period;
    float value = a1 * std::cos(theta) + mean + b1 * std::sin(theta);
    for (int k = 2; k <= orders; ++k) {
      const float angle = static_cast<float>(2 * k) * kPi * x[i] / period;
      const auto o = static_cast<std::size_t>(k - 1);
      value += a[o] * std::cos(angle) + b[o] * std::sin(angle);
    }
    v[i] = value;
  }
}

void four_coeff_row(std::span<const float> x, std::span<const float> y, int n,
                    std::span<float> means, std::span<FourierRow> cos_rows,
                    std::span<FourierRow> sin_rows, int& orders, int extension, int row) {
  if (n <= 2 || row < 1) return;
  const auto r = static_cast<std::size_t>(row - 1);
  // `row` counts from 1, and a row missing from one of the three tables leaves all of them
  // unchanged.
  if (r >= means.size() || r >= cos_rows.size() || r >= sin_rows.size()) return;
  std::array<float, kFourRowOrders> a{}, b{};
  std::array<float, kFourRowOrders + 1> amp{};
  // This is only a request: four_coeff lowers it to its own limit, so 20 samples ask for 10 orders
  // and get at most 9.
  int count = std::min(fourier_nint(static_cast<float>(n) / 2.0f), 99);
  float mean = 0.0f;
  four_coeff(n, count, extension, x, y, mean, a, b, amp);
  means[r] = mean;
  // Only the returned orders are copied; entries of the row beyond them keep their earlier
  // contents. If four_coeff refuses the samples, the count is 0 and just the mean of the row is
  // set, to 0.
  for (int k = 1; k <= count; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    cos_rows[r][i] = a[i];
    sin_rows[r][i] = b[i];
  }
  orders = count;
}

}  // namespace quelm::calc
