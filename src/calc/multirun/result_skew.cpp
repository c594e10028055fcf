// The skew of the results after the run, on the position tables: a skew in steps when the
// windings were rebuilt per phase (the loop solved a single slice), and a continuous skew
// (no skew steps) through the Fourier series of each curve, each order times sin x / x.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/multirun/source_excitation.h"
#include "io/units/fortran_io.h"
#include "model/diagram/curve_plot.h"

namespace quelm::calc {

namespace {

// Titles are padded to this length, so taking the first kSkewLegend characters as a legend stays
// within the string.
constexpr std::size_t kSkewTitleLength = 80;
constexpr std::size_t kSkewLegend = 40;

}  // namespace

// Does nothing without a movement period, with fewer than three positions or with a saved skew of
// zero. The chosen branch overwrites the result grids in place, which is why fourier_step calls
// this before fourier_values: the means and harmonics are then taken from the skewed curves.
void MultiRun::skew_results() {
  if (!(machine_.move_period != 0.0f) || computed_ < 3) return;
  if (saved_skew_ == 0.0f) return;
  if (saved_skew_steps_ > 0 && mc_.phase_wdg_mode != 0) {
    stepped_skew();
  } else if (!skew_.on && saved_skew_steps_ == 0) {
    continuous_skew();
  }
}

// Works on current step 1 only: the torque of the last pass and the flux linkages of every pass
// and column. The sign of the skew stays in skew_angle and in the title, while the curves are
// computed with its absolute value.
void MultiRun::stepped_skew() {
  machine_.skew_angle = saved_skew_;
  const int n = computed_, pass = std::max(mc_.n_beta, 1);
  const std::vector<float> d = display_coordinates();
  const float periodicity = series_periodicity(d);
  std::string title = "skew-angle:";
  const std::string angle = io::fmt_string("(F7.2)", saved_skew_);
  // F7.2 yields seven characters, of which the last five are kept: 7.5 becomes " 7.50" and 12.5
  // becomes "12.50".
  title.append(angle.substr(angle.size() - 5)).append(" No-Steps:");
  title.append(io::fmt_string("(I2)", saved_skew_steps_));
  skew_.title = blank_pad(title, kSkewTitleLength);
  // The result goes to a buffer of its own and is copied back after the call, so the input curve
  // stays intact while it is being evaluated.
  const auto skew = [&](std::span<float> y) {
    std::vector<float> out(y.size());
    skew_curve_stepped(n, saved_skew_steps_, periodicity, std::fabs(saved_skew_), y, d, out);
    std::copy(out.begin(), out.end(), y.begin());
  };
  const std::span<float> torque = res_.pos_torque.positions(n, 1, 1, pass);
  // torque is a view into the grid, so the unskewed curve has to be copied before skew overwrites
  // it.
  const std::vector<float> unskewed(torque.begin(), torque.end());
  skew(torque);
  const std::string& value = noload_ != 0 ? noload_title_ : value_title_;
  draw_curve(d, unskewed, 1, n, value, "", axis_.title, 8, 11, model::kRangesFromData);
  draw_curve(d, std::vector<float>(torque.begin(), torque.end()), 1, n, value,
             skew_.title.substr(0, kSkewLegend), axis_.title, 4, 12, model::kRangesFromData);
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  for (int k = 1; k <= pass; ++k)
    for (int w = 1; w <= columns; ++w) skew(res_.flux_grid.positions(n, w, 1, k));
}

void MultiRun::continuous_skew() {
  const float alpha = std::fabs(saved_skew_);
  machine_.skew_angle = saved_skew_;
  const std::vector<float> d = display_coordinates();
  const float period = machine_.move_period, reach = d.back();
  // Argument of sin x / x for the fundamental. A rotation with 2 pole pairs and 15 degrees of skew
  // gives x0 = 0.2618 and f0 = 0.9886. When neither motion kind applies x0 stays 0, and the test
  // below then yields 1 instead of dividing by zero.
  double x0 = 0.0;
  if (rotation_) x0 = machine_.num_pol_pair * kPiDouble * alpha / 360.0;
  else if (linear_) x0 = kPiDouble * alpha / period;
  const auto f0 = static_cast<float>(x0 > 0.0 ? std::sin(x0) / x0 : 1.0);
  skew_.title = blank_pad("skew-angle:" + io::fmt_string("(F5.2)", alpha) + " inf-Steps:  ",
                          kSkewTitleLength);
  // Torque and forces pass 0 at no load and f0 under load; the flux curves further down pass 1
  // instead.
  const float mean_factor = noload_ != 0 ? 0.0f : f0;
  const int n = computed_;
  const int steps = std::max(mc_.nsteps, 1), passes = std::max(mc_.n_beta, 1);
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  // The flags depend on the share of the period covered. For a period of 60, a reach of 30 sets
  // both, 50 sets only the torque flag, and 60 sets neither. The flux curves use the force flag.
  const bool torque_extends = reach > 0.45f * period && reach < 0.98f * period;
  const bool force_extends = reach > 0.45f * period && reach < 0.8f * period;
  CalcResults& r = *state().calc.results;
  // The torque of the first and the last current step of the last pass, before the skew.
  std::vector<float> unskewed_first, unskewed_last;
  for (int k = 1; k <= passes; ++k) {
    for (int s = 1; s <= steps; ++s) {
      const std::span<float> torque = res_.pos_torque.positions(n, 1, s, k);
      // Taken before the skew, so the stored maxima are those of the unskewed torque. The guard in
      // skew_results ensures at least three values here.
      const float largest = *std::max_element(torque.begin(), torque.end());
      if (k <= 16 && s <= 16)
        r.curve_max_tab[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(s - 1)] = largest;
      if (args_.result_rows == 0) r.curve_max_ref = largest;
      if (k == passes && s == 1) unskewed_first.assign(torque.begin(), torque.end());
      if (k == passes && s == steps) unskewed_last.assign(torque.begin(), torque.end());
      skew_curve_continuous(torque, d, torque_extends, false, alpha, mean_factor);
      for (RunGrid* g : {&res_.force1_grid, &res_.force2_grid})
        skew_curve_continuous(g->positions(n, 1, s, k), d, force_extends, false, alpha,
                              mean_factor);
      for (int w = 1; w <= columns; ++w)
        skew_curve_continuous(res_.flux_grid.positions(n, w, s, k), d, force_extends, true,
                              alpha, 1.0f);
    }
  }
  // The torque of the first and the last current step without and with skew.
  const std::string& value = noload_ != 0 ? noload_title_ : value_title_;
  const std::string legend = skew_.title.substr(0, kSkewLegend);
  // With a single current step both entries are 1, and the break at the end keeps the same pair of
  // curves from being drawn twice.
  for (int s : {1, steps}) {
    const std::span<float> torque = res_.pos_torque.positions(n, 1, s, passes);
    draw_curve(d, s == 1 ? unskewed_first : unskewed_last, 1, n, value, "", axis_.title, 8, 11,
               model::kRangesFromData);
    draw_curve(d, std::vector<float>(torque.begin(), torque.end()), 1, n, value, legend,
               axis_.title, 4, 12, model::kRangesFromData);
    if (steps == 1) break;
  }
  machine_.nskew = 0;
  // Has to follow the loops above, since it differentiates the flux linkages they have just
  // skewed.
  skewed_voltage_diagram();
}

// The induced voltage of the last result column after the skew: the slope of its flux linkage
// times the speed factor (an r-z model: the flux linkage itself).
void MultiRun::skewed_voltage_diagram() {
  const int n = computed_;
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  if (columns != mc_.num_windings || n <= 2 || columns <= 0) return;
  const int steps = std::max(mc_.nsteps, 1), passes = std::max(mc_.n_beta, 1);
  const auto psi = [&](int q) { return res_.flux_grid.at(q, columns, steps, passes); };
  const auto x = [&](int q) { return static_cast<double>(res_.pos_value[count_of(q - 1)]); };
  // The slope needs a neighbour on both sides, so the first and last entries stay 0 and the
  // diagram runs from 2 to n - 1: with 5 positions, points 2 to 4.
  std::vector<float> u(count_of(n), 0.0f);
  float largest = 0.0f;
  for (int i = 2; i <= n - 1; ++i) {
    const double v = saved_coord_ == kCoordRz
                         ? psi(i)
                         : time_factor_ * calc_curr_slope(x(i - 1), x(i), x(i + 1), psi(i - 1),
                                                          psi(i), psi(i + 1), x(i));
    u[count_of(i - 1)] = static_cast<float>(v);
    largest = std::max(largest, std::fabs(u[count_of(i - 1)]));
  }
  if (largest > 1e-6f)
    draw_curve(display_coordinates(), u, 2, n - 1, blank_pad(" Voltage [V]", kSkewLegend),
               skew_.title, axis_.title, 4, 32, model::kRangesFromData);
}

}  // namespace quelm::calc
