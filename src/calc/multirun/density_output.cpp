// The element field of each position to the field file, and the air-gap force density of the
// force integration paths and the extra lines: skew-averaged, written to the force-density
// files of the run, and analysed into harmonic rows per position.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/force_density_files.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/multirun/source_excitation.h"
#include "model/diagram/curve_plot.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kLineUnitStride = 17;
constexpr int kMostRowOrders = 99;

// The curve averaged over the skew width through its Fourier series (in place when `out` is
// `y`); the order count used goes to `orders`.
void skew_average(std::span<const float> x, std::span<const float> y, int n, std::span<float> out,
                  float skew, int steps, int& orders) {
  if (n < 1) return;
  orders = static_cast<int>(std::lround(n * 0.5 - 1.0));
  std::array<float, kFourCoeffOrders> a{}, b{};
  std::array<float, kFourCoeffOrders + 1> amp{};
  float mean = 0.0f;
  int got = orders;
  four_coeff(n, got, kFourWholePeriod, x, y, mean, a, b, amp);
  int m = steps;
  skew_average_fourier(y, x, n, out, skew, m, mean, a, b, got);
}

}  // namespace

void MultiRun::field_and_density_files(int p, int c, int k) {
  const bool axisymmetric = control().coord_system == kCoordRz;
  if (!axisymmetric && mc_.phase_wdg_mode == 0 && args_.table_flag == 0)
    write_hxhy(static_cast<float>(running_pos_), args_.field_unit, args_.path1_title);
  if (mc_.force_dens_eval == 0 || !line_pass(k) || mc_.phase_wdg_mode != 0) return;
  PositionEvalTables& t = res_.eval;
  const float skew = machine_.skew_angle;
  const int steps = skew_.on ? skew_.steps : 0;
  const float current = res_.step_irms[static_cast<std::size_t>(c - 1)];
  const IdentGrid& grid = *state().calc.ident_grid;
  const float beta = grid.angles[static_cast<std::size_t>(std::clamp(k, 1, kMaxGridAngles) - 1)];
  const auto pos = static_cast<float>(running_pos_);

  // Path 1: the skewed curves apart from the samples.
  LineSamples& s1 = t.path1;
  const int n = s1.count;
  t.path1_fn_skewed = s1.fn;
  t.path1_ft_skewed = s1.ft;
  if (skew > 0.0f && n > 0) {
    skew_average(s1.x, s1.fn, n, t.path1_fn_skewed, skew, steps, mc_.eval.four_orders);
    skew_average(s1.x, s1.ft, n, t.path1_ft_skewed, skew, steps, mc_.eval.four_orders);
  }
  // The files go by current step, from index 0 when the first step carries no current (a step
  // without excitation), else from index 1.
  const int first_index = std::fabs(res_.step_irms[0]) >= 1e-6f ? 1 : 0;
  int index = c - 1 + first_index;
  index = std::clamp(index, 0, static_cast<int>(args_.path1_units.size()) - 1);
  if (args_.path1_units[static_cast<std::size_t>(index)] < 1) index = 0;
  if (c == 1) line_file_index_ = index;
  const int unit1 = args_.path1_units[static_cast<std::size_t>(index)];
  if (n > 0 && unit1 != 0)
    write_nforce_dens(pos, unit1, s1.x, t.path1_fn_skewed, t.path1_ft_skewed, s1.radius,
                      s1.bn, s1.bt, current, beta, n, args_.path1_title);
  if (n > 2 && p >= 1 && static_cast<std::size_t>(p) <= t.fn_cos.size()) {
    const int symmetry = rotation_ && machine_.npols_gen % 2 == 1 ? 2 : 0;
    int orders = std::min(static_cast<int>(std::lround(n * 0.5)), kMostRowOrders);
    four_coeff_row(s1.x, t.path1_fn_skewed, n, t.fn_mean, t.fn_cos, t.fn_sin, orders, symmetry, p);
    orders = std::min(static_cast<int>(std::lround(n * 0.5)), kMostRowOrders);
    four_coeff_row(s1.x, t.path1_ft_skewed, n, t.ft_mean, t.ft_cos, t.ft_sin, orders, symmetry, p);
    ++mc_.eval.force_dens_rows;
    ++density_rows_;
    density_orders_ = orders;
  }

  // Path 2, averaged in place.
  LineSamples& s2 = t.path2;
  const std::size_t step_at = static_cast<std::size_t>(std::clamp(c, 1, 16) - 1);
  const int unit2 = args_.path2_units[step_at];
  if (path_slot(kSlotForcePath2).count > 0 && unit2 != 0 && s2.count > 0) {
    write_nforce_dens(pos, unit2, s2.x, s2.fn, s2.ft, s2.radius, s2.bn, s2.bt,
                      current, beta, s2.count, args_.path2_title);
    if (skew > 0.0f) {
      int orders = 0;
      skew_average(s2.x, s2.fn, s2.count, s2.fn, skew, steps, orders);
      skew_average(s2.x, s2.ft, s2.count, s2.ft, skew, 0, orders);
    }
  }

  // The extra lines (not in the table form).
  if (args_.table_flag != 0) return;
  const int lines = std::clamp(mc_.extra_line_count, 0, kMaxExtraLines);
  const double scale = 1.0 / skew_divisor();
  for (int l = 0; l < lines; ++l) {
    const auto at = static_cast<std::size_t>(l);
    LineSamples& s = t.lines[at];
    const std::size_t u = kLineUnitStride * at + static_cast<std::size_t>(index);
    const int unit = u < args_.line_units.size() ? args_.line_units[u] : 0;
    const int use = mc_.eval.line_use[at];
    if (unit != 0 && use > 0 && s.count > 0)
      write_nforce_dens(pos, unit, s.x, s.fn, s.ft, s.radius, s.bn, s.bt, current,
                        beta, s.count, args_.line_title);
    if (use > 0 && skew > 0.0f && s.count > 0) {
      int orders = 0;
      skew_average(s.x, s.fn, s.count, s.fn, skew, steps, orders);
      skew_average(s.x, s.ft, s.count, s.ft, skew, steps, orders);
    }
    if (use > 0) {
      // A sampled line's forces are its kept force densities summed along it.
      t.line_force_n[at] = line_force_per_mm(s.along, s.fn, s.count);
      t.line_force_t[at] = line_force_per_mm(s.along, s.ft, s.count);
    } else {
      t.line_force_n[at] = static_cast<float>(t.line_force_n[at] * scale);
      t.line_force_t[at] = static_cast<float>(t.line_force_t[at] * scale);
    }
  }
}

}  // namespace quelm::calc

namespace quelm::calc {

// After the run, in a run without skew slices on a skewed machine: the force of each
// unsampled extra line over the positions, the normal force averaged over the skew width and
// the tangential force with every harmonic times sin x / x, both through their Fourier series.
void MultiRun::skew_line_forces() {
  const int lines = std::clamp(mc_.extra_line_count, 0, kMaxExtraLines);
  const int n = computed_;
  if (mc_.force_dens_eval == 0 || lines < 1 || n < 1 || skew_.on || saved_skew_ == 0.0f) return;
  const std::vector<float> d = display_coordinates();
  PositionEvalTables& t = res_.eval;
  for (int l = 0; l < lines; ++l) {
    const auto at = static_cast<std::size_t>(l);
    if (mc_.eval.line_use[at] >= 1) continue;
    std::vector<float>& fn = t.line_curve_n[at];
    std::vector<float>& ft = t.line_curve_t[at];
    if (fn.size() < static_cast<std::size_t>(n) || ft.size() < static_cast<std::size_t>(n)) continue;
    const std::span<const float> x(d.data(), static_cast<std::size_t>(n));
    int orders = 0;
    skew_average(x, fn, n, fn, saved_skew_, 0, orders);
    // The run's harmonic count, at most 50.
    int wanted = std::clamp(static_cast<int>(std::lround(n * 0.5 - 1.0)), 0, 50);
    std::array<float, kFourCoeffOrders> a{}, b{};
    std::array<float, kFourCoeffOrders + 1> amp{};
    float mean = 0.0f;
    four_coeff(n, wanted, kFourWholePeriod, x, ft, mean, a, b, amp);
    std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
    skew_curve_fourier(std::span<const float>(ft.data(), static_cast<std::size_t>(n)), x, n, out,
                       saved_skew_, mean, a, b, std::clamp(wanted, 0, 50),
                       series_periodicity(x));
    std::copy(out.begin(), out.end(), ft.begin());
    // The skewed line forces, in the slots of the line-force diagrams.
    const std::string unit = machine_.arm_length > 1.0f ? " [N]" : " [N/mm]";
    const int slot = std::max(mc_.nsteps, 1) > 1 ? 15 : 14;
    draw_curve(d, fn, 1, n, blank_pad((linear_ ? " Force FX" : " Force FN") + unit, 40),
               "blue with skew", axis_.title, 4, slot, model::kRangesFromData);
    draw_curve(d, ft, 1, n, blank_pad((linear_ ? " Force FY" : " Force FT") + unit, 40),
               "blue with skew", axis_.title, 4, slot + 1, model::kRangesFromData);
  }
}

// The force-over-position table of each extra line, at the end of the file that holds the
// line's position blocks of the current step whose forces the table holds (the first): a run
// never writes into a file of another step or situation (the no-load run of a simulation whose
// files are those of the load run), and a line without that file gets no table. The current
// column holds the current of the first winding at each position of that step, else the
// step's coil current.
void MultiRun::line_force_files() {
  const int lines = std::clamp(mc_.extra_line_count, 0, kMaxExtraLines);
  const int n = std::min(computed_, kForceColumnPositions);
  if (mc_.force_dens_eval == 0 || lines < 1 || n < 1) return;
  const PositionEvalTables& t = res_.eval;
  // The tables of the line forces, a column of 800 positions per line.
  std::vector<float> fn(static_cast<std::size_t>(kForceColumnPositions) * kMaxExtraLines, 0.0f);
  std::vector<float> ft(fn.size(), 0.0f);
  for (int l = 0; l < lines; ++l) {
    const auto at = static_cast<std::size_t>(l);
    const std::size_t base = static_cast<std::size_t>(kForceColumnPositions) * at;
    for (int p = 0; p < n; ++p) {
      const auto q = static_cast<std::size_t>(p);
      if (q < t.line_curve_n[at].size()) fn[base + q] = t.line_curve_n[at][q];
      if (q < t.line_curve_t[at].size()) ft[base + q] = t.line_curve_t[at][q];
    }
  }
  // Degrees in a polar model; metres otherwise (the file shows millimetres).
  std::vector<float> positions = display_coordinates();
  if (control().coord_system != kCoordPolar)
    for (int p = 0; p < n; ++p)
      positions[static_cast<std::size_t>(p)] = res_.pos_value[static_cast<std::size_t>(p)];
  const int step = std::clamp(mc_.nsteps, 1, static_cast<int>(res_.step_irms.size()));
  const float current = res_.step_irms[static_cast<std::size_t>(step - 1)];
  std::vector<float> currents(static_cast<std::size_t>(n), res_.step_irms[0]);
  if (wdg_.key_count >= 1)
    for (int p = 1; p <= n; ++p)
      currents[static_cast<std::size_t>(p - 1)] = res_.pos_wdg_current.at(p, 1, 1, 1);
  if (line_file_index_ < 0 || static_cast<std::size_t>(line_file_index_) >= kLineUnitStride) return;
  for (int l = 0; l < lines; ++l) {
    const std::size_t u =
        kLineUnitStride * static_cast<std::size_t>(l) + static_cast<std::size_t>(line_file_index_);
    const int unit = u < args_.line_units.size() ? args_.line_units[u] : 0;
    if (unit == 0) continue;
    write_force_dens_poly(unit, positions, l + 1, n, fn, ft, currents, n, args_.line_title,
                          current, skew_.on ? 1 : 0, machine_.move_period);
  }
}

}  // namespace quelm::calc
