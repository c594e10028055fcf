// The force (torque) of a run from the change of the magnetic energy with the position: the
// finite differences of the energy with the flux-linkage term of the fed windings,
// sum of i dpsi/dx, smoothed through its Fourier series in a rotation; or the Fourier
// derivative of the energy alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/multi_run_state.h"
#include "model/diagram/curve_plot.h"

namespace quelm::calc {

namespace {

constexpr int kFiniteDifferenceMin = 10;  // positions of the finite-difference derivative

// The skew factor sin t / t of order k, t = P k alpha pi / 360; 1 without skew.
float skew_factor(int k, float periodicity, float alpha) {
  if (!(alpha > 0.0f)) return 1.0f;
  const double t = periodicity * k * alpha * kPiDouble / 360.0;
  return t > 0.0 ? static_cast<float>(std::sin(t) / t) : 1.0f;
}

// The Fourier series of y over the display coordinates d (orders as requested, at most 50 and
// nint(n/2 - 1)), each order multiplied by its skew factor, synthesised at d: the smoothed
// curve keeps its mean.
std::vector<float> fourier_curve(const std::vector<float>& d, const std::vector<float>& y,
                                 int orders, float periodicity, float alpha) {
  const int n = static_cast<int>(y.size());
  std::array<float, kFourCoeffOrders> a{}, b{};
  std::array<float, kFourCoeffOrders + 1> amp{};
  float mean = 0.0f;
  int k_max = std::clamp(orders, 0, kFourCoeffOrders);
  four_coeff(n, k_max, kFourWholePeriod, d, y, mean, a, b, amp);
  k_max = std::clamp(k_max, 0, kFourCoeffOrders);
  for (int k = 1; k <= k_max; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    const float s = skew_factor(k, periodicity, alpha);
    a[i] *= s;
    b[i] *= s;
  }
  std::vector<float> out(y.size(), 0.0f), x(d);
  four_synth(out, x, d.empty() ? 0.0f : d.back(), n, mean, a, b, k_max);
  return out;
}

}  // namespace

void MultiRun::energy_derivative() {
  const int n = computed_;
  args_.energy_force.clear();
  args_.energy_force_x.clear();
  if (linear_ && n > 9) args_.energy_derivative = 1;
  if (args_.energy_derivative == 0 || saved_coord_ == kCoordRz || n < 3) return;
  const int m = std::max(mc_.nsteps, 1), pass = std::max(mc_.n_beta, 1);
  const std::vector<float>& table = res_.eval.energy;
  const auto energy = [&](int q) {
    const std::size_t at = PositionEvalTables::energy_cell(m, q);
    return at < table.size() ? static_cast<double>(table[at]) : 0.0;
  };
  const auto x = [&](int q) { return static_cast<double>(res_.pos_value[count_of(q - 1)]); };
  const std::vector<float> d = display_coordinates();
  // Continuous skew is applied to the energy's series here; skewed slices already averaged it.
  const float alpha = !skew_.on && saved_skew_steps_ == 0 ? std::fabs(saved_skew_) : 0.0f;
  const float periodicity = series_periodicity(d);

  std::vector<float> f(count_of(n), 0.0f), fx(d);
  const bool polar = saved_coord_ == kCoordPolar;
  if (!polar || n < kFiniteDifferenceMin) return;
  double sum = 0.0;
  for (int i = 2; i <= n; ++i) {
    fx[count_of(i - 1)] = static_cast<float>((x(i) + x(i - 1)) / 2.0 * axis_.factor);
    const double dx = x(i) - x(i - 1);
    const double v = dx != 0.0 ? -(energy(i) - energy(i - 1)) / dx : 0.0;
    f[count_of(i - 1)] = static_cast<float>(v);
    sum += v;
  }
  const double mean = sum / (n - 1);
  for (int i = 2; i <= n; ++i) f[count_of(i - 1)] -= static_cast<float>(mean);
  const auto extrapolate_ends = [&] {
    const auto F = [&](int i) -> float& { return f[count_of(i - 1)]; };
    if (x(3) != x(2)) F(1) = static_cast<float>(F(2) - (x(2) - x(1)) * (F(3) - F(2)) / (x(3) - x(2)));
    if (x(n - 1) != x(n - 2))
      F(n) = static_cast<float>(F(n - 1) + (F(n - 1) - F(n - 2)) * (x(n) - x(n - 1)) /
                                                (x(n - 1) - x(n - 2)));
  };
  const int windings = std::clamp(mc_.num_windings, 0, kMaxRunColumns);
  for (int wdg = 1; wdg <= windings; ++wdg) {
    for (int i = 2; i <= n - 1; ++i) {
      const double slope = calc_curr_slope(
          x(i - 1), x(i), x(i + 1), res_.flux_grid.at(i - 1, wdg, m, pass),
          res_.flux_grid.at(i, wdg, m, pass), res_.flux_grid.at(i + 1, wdg, m, pass), x(i));
      f[count_of(i - 1)] += static_cast<float>(res_.pos_wdg_current.at(i, wdg, m, 1) * slope);
    }
    extrapolate_ends();
  }
  if (windings == 0) extrapolate_ends();
  // A rotation smooths the curve through its series.
  if (rotation_) {
    const int orders = static_cast<int>(std::lround(0.45 * n));
    f = fourier_curve(d, f, orders, periodicity, alpha);
    fx = d;
  }
  args_.energy_force = f;
  args_.energy_force_x = fx;
  // The diagram: after the finite differences of a rotation without skew in slot 12.
  const int slot = saved_skew_ == 0.0f && !linear_ ? 12 : 13;
  const std::string title = saved_coord_ == kCoordCartesian
                                ? blank_pad(" Force [N]", value_title_.size())
                                : value_title_;
  draw_curve(fx, f, 1, n, title, "Derivative magn energy", axis_.title, 1, slot,
             model::kRangesFromData);
}

}  // namespace quelm::calc
