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
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/multi_run_state.h"

namespace quelm::calc {

namespace {

// Below this share of the movement period a series is mirrored about its last position.
constexpr double kMirrorBelow = 0.8;
constexpr float kSqrt2 = 1.4142135f;

// A series of the run over its display coordinates, mirrored about the last position when it
// covers less than the share of the period: y(n + j) = y(n - j), d(n + j) = d(n) + d(j + 1).
struct Series {
  std::vector<float> d, y;
  int orders = 0;
};

Series run_series(const std::vector<float>& d, std::span<const float> y, float period) {
  Series s;
  const int n = static_cast<int>(d.size());
  s.d.assign(d.begin(), d.end());
  s.y.assign(y.begin(), y.begin() + n);
  if (n >= 2 && d.back() < kMirrorBelow * period) {
    for (int j = 1; j <= n - 1; ++j) {
      s.y.push_back(y[static_cast<std::size_t>(n - j - 1)]);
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

// Analyses a series as it stands (`extension` 0) or as the first half of an antiperiodic wave.
Analysis analyse(const Series& s, int extension = kFourWholePeriod) {
  Analysis r;
  std::array<float, kFourCoeffOrders> a{}, b{};
  int orders = std::min(s.orders, kFourCoeffOrders);
  four_coeff(static_cast<int>(s.y.size()), orders, extension, s.d, s.y, r.mean, a, b, r.amp);
  // Orders the analysis did not produce read 0.
  for (int k = std::max(orders, 0) + 1; k <= kFourCoeffOrders; ++k)
    r.amp[static_cast<std::size_t>(k)] = 0.0f;
  return r;
}

// The amplitude of harmonic `order` of the movement period in the analysis of a series over
// `periods` whole periods (order `order` x `periods` of the series); 0 beyond the orders.
float harmonic(const Analysis& a, int order, int periods) {
  const int k = order * periods;
  return k <= kFourCoeffOrders ? a.amp[static_cast<std::size_t>(k)] : 0.0f;
}

// Cuts a series from position 0 to its first movement period where its positions reach the
// period's end (with 3 of them at least); the order count then that of the shorter series, of
// the flux or of the torque. False (the series kept) where they do not.
bool first_period(Series& s, float period, bool flux) {
  std::size_t m = 0;
  while (m < s.d.size() && s.d[m] - s.d.front() <= period * (1.0f + 1e-4f)) ++m;
  if (m < 3 || std::fabs(s.d[m - 1] - s.d.front() - period) > 1e-3f * period) return false;
  s.d.resize(m);
  s.y.resize(m);
  const double count = static_cast<double>(m);
  s.orders = std::max(static_cast<int>(std::lround(flux ? (2.0 * count - 1.0) * 0.5 - 2.0
                                                         : count * 0.5 - 4.0)),
                      0);
  return true;
}

// The peak of the fundamental of a winding's flux linkage over the run's window: over whole
// movement periods the harmonic of the period, over half of it the first order of the
// antiperiodic wave the half continues into (whatever the flux at the window's ends); 0 for a
// window that is no period by either reading, whose series holds no fundamental of the machine.
float flux_fundamental(const std::vector<float>& d, std::span<const float> y, float period) {
  const std::size_t n = d.size();
  if (n < 2) return 0.0f;
  // From the window's start: the continuation of the half wave begins at position 0.
  Series s;
  for (const float x : d) s.d.push_back(x - d.front());
  s.y.assign(y.begin(), y.begin() + static_cast<long>(n));
  s.orders = std::max(static_cast<int>(std::lround((2.0 * static_cast<double>(n) - 1.0) * 0.5 - 2.0)), 0);
  const float span = d.back() - d.front();
  switch (window_reading(span, period, n)) {
    case WindowReading::Periods: {
      const int periods = whole_periods(span, period);
      // Over several periods the first of them, where the positions reach its end, so that the
      // fundamental is order 1 of its series as over one period; else the harmonic of the
      // period in the series of the whole window.
      if (periods > 1 && first_period(s, period, true)) return analyse(s).amp[1];
      return harmonic(analyse(s), 1, periods);
    }
    case WindowReading::HalfPeriod:
      return analyse(s, kFourAntiperiodic).amp[1];
    case WindowReading::Short:
      break;
  }
  return 0.0f;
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

// The cogging torque of a no-load run shorter than the movement period but over one cogging
// period or more: the largest torque less the mean over the whole cogging periods it covers
// (`span`, radians from the first position; the position that closes them repeats the first
// and is left out of the mean). The torques of the run stay as they were solved.
void MultiRun::cogging_torque_over_periods(double span) {
  CalcResultValues& r = *state().calc.result_values;
  r.cogg_torque = 0.0f;
  const int steps = std::max(mc_.nsteps, 1), passes = std::max(mc_.n_beta, 1);
  const auto in_periods = [&](int q) {
    const double x = std::fabs(static_cast<double>(res_.pos_value[static_cast<std::size_t>(q - 1)]) -
                               res_.pos_value[0]);
    return x < span * (1.0 - 1e-4);
  };
  double sum = 0.0;
  long count = 0;
  float largest = 0.0f;
  bool first = true;
  for (int k = 1; k <= passes; ++k)
    for (int s = 1; s <= steps; ++s)
      for (int q = 1; q <= computed_; ++q) {
        const float t = res_.pos_torque.at(q, 1, s, k);
        if (first || t > largest) largest = t;
        first = false;
        if (!in_periods(q)) continue;
        sum += t;
        ++count;
      }
  if (count == 0) return;
  r.cogg_torque = largest - static_cast<float>(sum / static_cast<double>(count));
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
      const Series torque = run_series(d, res_.pos_torque.positions(n, 1, s, k), period);
      const Analysis t = analyse(torque);
      if (noload_ == 0) {
        r.torque = t.mean;
        // The sixth harmonic of the movement period: over several periods that of the first.
        const float span = torque.d.back() - torque.d.front();
        const int periods = torque.d.size() > d.size() ? 1 : whole_periods(span, period);
        Series first = torque;
        r.harm_torque = periods > 1 && first_period(first, period, false)
                            ? analyse(first).amp[6]
                            : harmonic(t, 6, periods);
      }
      r.force_x = analyse(run_series(d, res_.force1_grid.positions(n, 1, s, k), period))
                      .mean;
      r.force_y = analyse(run_series(d, res_.force2_grid.positions(n, 1, s, k), period))
                      .mean;
      // The flux values of the last winding at the last current step.
      if (s == steps && windings >= 1) {
        const float peak =
            flux_fundamental(d, res_.flux_grid.positions(n, windings, s, k), period);
        const float flux = peak / kSqrt2;
        const float voltage = mc_.omega * peak / kSqrt2;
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
