/*
 * Each winding's curve is completed to a full period and analysed for its fundamental; the
 * amplitudes are averaged into the magnet flux, while the phase comes from the first winding
 * alone.
 */
#include "calc/ident/dialog/psi_noload.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numbers.h"
#include "calc/fourier/sampled_fourier.h"

namespace quelm::calc {

void psi_noload_complete(std::vector<double>& x, std::vector<double>& y, double period) {
  const std::size_t n = std::min({x.size(), y.size(), static_cast<std::size_t>(kPsiNoloadSamples)});
  x.resize(n);
  y.resize(n);
  if (n < 2) return;
  const double last = x[n - 1];
  // Positions 0, 10, 20, 30 with a period of 60 end below 48, so 40, 50 and 60 are added with the
  // negated samples 2 to 4. This relies on the positions starting at 0.
  if (0.8 * period > last && 2 * n - 1 <= static_cast<std::size_t>(kPsiNoloadSamples)) {
    // The run covered half a period: the second half is the first with the sign changed.
    for (std::size_t k = 1; k < n; ++k) {
      x.push_back(last + x[k]);
      y.push_back(-y[k]);
    }
  }
  x.back() = period;
  y.back() = y.front();
}

PsiNoloadRef psi_noload_reference(std::span<const double> x,
                                  std::span<const std::vector<double>> flux, double period,
                                  double omega, double arm_length, int harmonics) {
  PsiNoloadRef ref;
  double w = std::fabs(omega);
  if (w < 1e-6) w = 1.0;
  double sum = 0.0;
  for (std::size_t wdg = 0; wdg < flux.size(); ++wdg) {
    // Copied for each winding, because the completion lengthens both vectors in place.
    std::vector<double> xs(x.begin(), x.end()), ys(flux[wdg].begin(), flux[wdg].end());
    psi_noload_complete(xs, ys, period);
    const int n = static_cast<int>(xs.size());
    ref.samples = n;
    if (n < 2) continue;
    std::vector<float> xf(xs.begin(), xs.end()), yf(ys.begin(), ys.end());
    std::array<float, kFourCoeffOrders> a{}, b{};
    std::array<float, kFourCoeffOrders + 1> amp{};
    float mean = 0.0f;
    int orders = std::clamp(harmonics, 1, kFourCoeffOrders);
    four_coeff(n, orders, kFourWholePeriod, xf, yf, mean, a, b, amp);
    const double a1 = w * b[0], b1 = -w * a[0];
    sum += std::sqrt(a1 * a1 + b1 * b1);
    if (wdg == 0) ref.phase = std::atan2(-b1, a1);
  }
  const double mean_voltage = flux.empty() ? 0.0 : sum / static_cast<double>(flux.size());
  const double len = arm_length != 0.0 ? arm_length : 1.0;
  // The factor w in the voltages cancels here, so psi does not depend on the speed, and the
  // substitute 1 at standstill only avoids dividing by zero.
  ref.psi = mean_voltage / (w * len);
  if (ref.phase < 0.0) ref.phase += kTwoPiDouble;
  return ref;
}

}  // namespace quelm::calc
