// The single values a run is reduced to (the `getval` values): the cogging torque of a no-load
// run, and per pass and current step the Fourier mean of torque and forces, the sixth torque
// harmonic, and the fundamental of the winding flux linkage as flux and voltage; the order of
// the Fourier step that computes them.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/multi_run_state.h"

namespace quelm::calc {

namespace {

// Below this share of the movement period a series is mirrored about its last position.
constexpr double kMirrorBelow = 0.8;
constexpr float kSqrt2 = 1.4142135f;

// A series of the run over its display coordinates, mirrored about the last position when it
// covers less than the share of the period: y(n + j) = +-y(n - j), d(n + j) = d(n) + d(j + 1).
struct Series {
  std::vector<float> d, y;
  int orders = 0;
};

Series run_series(const std::vector<float>& d, std::span<const float> y, float period,
                  bool odd) {
  Series s;
  const int n = static_cast<int>(d.size());
  s.d.assign(d.begin(), d.end());
  s.y.assign(y.begin(), y.begin() + n);
  if (n >= 2 && d.back() < kMirrorBelow * period) {
    for (int j = 1; j <= n - 1; ++j) {
      const float v = y[static_cast<std::size_t>(n - j - 1)];
      s.y.push_back(odd ? -v : v);
      s.d.push_back(d.back() + d[static_cast<std::size_t>(j)]);
    }
    s.orders = static_cast<int>(std::lround((2.0 * n - 1.0) * 0.5 - 2.0));
  } else {
    s.orders = static_cast<int>(std::lround(n * 0.5 - 4.0));
  }
  s.orders = std::max(s.orders, 0);
  return s;
}

struct Analysis {
  float mean = 0.0f;
  std::array<float, kFourCoeffOrders + 1> amp{};
};

Analysis analyse(const Series& s) {
  Analysis r;
  std::array<float, kFourCoeffOrders> a{}, b{};
  int orders = std::min(s.orders, kFourCoeffOrders);
  four_coeff(static_cast<int>(s.y.size()), orders, kFourWholePeriod, s.d, s.y, r.mean, a, b,
             r.amp);
  // Orders the analysis did not produce read 0.
  for (int k = std::max(orders, 0) + 1; k <= kFourCoeffOrders; ++k)
    r.amp[static_cast<std::size_t>(k)] = 0.0f;
  return r;
}

}  // namespace

std::vector<float> MultiRun::display_coordinates() const {
  std::vector<float> d(count_of(computed_));
  for (std::size_t q = 0; q < d.size(); ++q) d[q] = res_.pos_value[q] * axis_.factor;
  return d;
}

// The cogging torque of a no-load run over the movement period: the mean of every torque of
// the run removed, the largest value left.
void MultiRun::cogging_torque() {
  CalcResultValues& r = *state().calc.result_values;
  r.cogg_torque = 0.0f;
  const int steps = std::max(mc_.nsteps, 1), passes = std::max(mc_.n_beta, 1);
  for (int s = 0; s < steps && s < static_cast<int>(mc_.currents.size()); ++s)
    mc_.currents[static_cast<std::size_t>(s)] = 0.0f;
  double sum = 0.0;
  long count = 0;
  for (int k = 1; k <= passes; ++k)
    for (int s = 1; s <= steps; ++s)
      for (int q = 1; q <= computed_; ++q) {
        sum += res_.pos_torque.at(q, 1, s, k);
        ++count;
      }
  if (count == 0) return;
  const auto mean = static_cast<float>(sum / static_cast<double>(count));
  bool first = true;
  for (int k = 1; k <= passes; ++k)
    for (int s = 1; s <= steps; ++s)
      for (int q = 1; q <= computed_; ++q) {
        float& t = res_.pos_torque.ref(q, 1, s, k);
        t -= mean;
        if (first || t > r.cogg_torque) r.cogg_torque = t;
        first = false;
      }
  // The mean-free torque of the first current step is the force curve of the diagrams.
  std::vector<float>& second = res_.eval.second_value;
  second.resize(std::max(second.size(), count_of(computed_)));
  for (int q = 1; q <= computed_; ++q)
    second[static_cast<std::size_t>(q - 1)] = res_.pos_torque.at(q, 1, 1, passes);
}

void MultiRun::fourier_step() {
  energy_derivative();
  skew_results();
  skew_line_forces();
  line_force_files();
  fourier_values();
  loss_values();
}

void MultiRun::fourier_values() {
  const int n = computed_;
  if (n < 3) return;
  CalcResultValues& r = *state().calc.result_values;
  const std::vector<float> d = display_coordinates();
  const float period = machine_.move_period;
  const int steps = std::max(mc_.nsteps, 1), passes = std::max(mc_.n_beta, 1);
  const int windings = std::clamp(mc_.num_windings, 0, kMaxRunColumns);
  for (int k = 1; k <= passes; ++k) {
    for (int s = 1; s <= steps; ++s) {
      const Analysis t =
          analyse(run_series(d, res_.pos_torque.positions(n, 1, s, k), period, false));
      if (noload_ == 0) {
        r.torque = t.mean;
        r.harm_torque = t.amp[6];
      }
      r.force_x = analyse(run_series(d, res_.force1_grid.positions(n, 1, s, k), period, false))
                      .mean;
      r.force_y = analyse(run_series(d, res_.force2_grid.positions(n, 1, s, k), period, false))
                      .mean;
      for (int w = 1; w <= windings; ++w) {
        const Analysis f =
            analyse(run_series(d, res_.flux_grid.positions(n, w, s, k), period, true));
        if (s != steps || w != windings) continue;
        const float flux = f.amp[1] / kSqrt2;
        const float voltage = mc_.omega * f.amp[1] / kSqrt2;
        if (noload_ != 0) {
          r.noload_voltage = voltage;
          r.flux_noload = flux;
          r.flux_magnet = flux;
        } else {
          r.load_voltage = voltage;
          r.flux_load = flux;
        }
      }
    }
  }
}

}  // namespace quelm::calc
