// The diagrams of a run once all positions are solved, in their order: the force density along
// force integration path 1, the force (torque) curves with and without skew, the line forces,
// the values over the current steps of a single position, the winding currents, the flux
// linkage and induced voltage of the last winding column and the induction at an induction
// point; and the maxima of the current steps, which a run keeps with graphics off as well.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/multi_run_state.h"
#include "grf/view_state.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/picture_management.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kTitle = 40;
constexpr float kVisible = 1e-6f;
constexpr int kInductionPoint = 30;

std::vector<float> first_n(const std::vector<float>& v, int n) {
  std::vector<float> out(count_of(n), 0.0f);
  std::copy_n(v.begin(), std::min(v.size(), out.size()), out.begin());
  return out;
}

}  // namespace

void MultiRun::step_maxima() {
  CalcResults& r = *state().calc.results;
  const int steps = std::clamp(mc_.nsteps, 1, 16), passes = std::clamp(mc_.n_beta, 1, 16);
  float& cell = r.curve_max_tab[static_cast<std::size_t>(passes - 1)][static_cast<std::size_t>(steps - 1)];
  cell = 0.0f;
  if (args_.result_rows == 0) r.curve_max_ref = 0.0f;
  const int n = computed_;
  if (!skew_.on || n <= 2 || mc_.force_eval <= 0) return;
  const std::vector<float> force = first_n(res_.eval.second_value, n);
  cell = *std::max_element(force.begin(), force.end());
  if (args_.result_rows == 0) r.curve_max_ref = cell;
}

// The normal and the tangential force of the last extra line whose forces were computed.
bool MultiRun::line_force_diagrams(int first_slot) {
  const int line = last_force_line(mc_);
  if (line < 0) return false;
  const bool per_machine = machine_.arm_length > 1.0f;
  const std::string unit = per_machine ? " [N]" : " [N/mm]";
  const std::string normal = (linear_ ? " Force FX" : " Force FN") + unit;
  const std::string tangential = (linear_ ? " Force FY" : " Force FT") + unit;
  const int n = computed_;
  const std::vector<float> d = display_coordinates();
  const auto at = static_cast<std::size_t>(line);
  const std::vector<float> fn = first_n(res_.eval.line_curve_n[at], n);
  const std::vector<float> ft = first_n(res_.eval.line_curve_t[at], n);
  draw_curve(d, fn, 1, n, blank_pad(normal, kTitle), "", axis_.title, 1, first_slot,
             model::kRangesFromData);
  draw_curve(d, ft, 1, n, blank_pad(tangential, kTitle), "", axis_.title, 1, first_slot + 1,
             model::kRangesFromData);
  return true;
}

void MultiRun::final_diagrams() {
  if (grf::view().graphics_on == 0) return;
  const int n = computed_;
  const int steps = std::max(mc_.nsteps, 1);
  const bool force_path = mc_.force_eval > 0;
  const bool axisymmetric = saved_coord_ == kCoordRz;
  const std::vector<float> d = display_coordinates();
  const std::string& title = noload_ != 0 ? noload_title_ : value_title_;
  PositionEvalTables& t = res_.eval;

  // The force density along force integration path 1 at the last position, with skew too.
  if (n > 1 && axis_.extent != 0.0f && mc_.force_dens_eval != 0 && mc_.phase_wdg_mode == 0 &&
      t.path1.x.size() > 1) {
    const int count = static_cast<int>(t.path1.x.size());
    const auto scaled = [](const std::vector<float>& v) {
      std::vector<float> out(v);
      for (float& x : out) x *= 1e-6f;
      return out;
    };
    const int slot = t.compare_count > 0 ? (steps > 1 ? 24 : 23) : (steps > 1 ? 15 : 14);
    const bool skewed = saved_skew_ > 0.0f;
    const std::string second = skewed ? " blue with skew" : "";
    draw_curve(t.path1.x, scaled(t.path1.fn), 1, count, blank_pad(" Force FN [N/mm2]", kTitle),
               second, axis_.title, 1, slot, model::kRangesFromData);
    if (skewed)
      draw_curve(t.path1.x, scaled(t.path1_fn_skewed), 1, count,
                 blank_pad(" Force FN [N/mm2]", kTitle), " blue with skew", axis_.title, 4, slot,
                 model::kRangesOverlay);
    draw_curve(t.path1.x, scaled(t.path1.ft), 1, count, blank_pad(" Force FT [N/mm2]", kTitle),
               second, axis_.title, 1, slot + 1, model::kRangesFromData);
    if (skewed)
      draw_curve(t.path1.x, scaled(t.path1_ft_skewed), 1, count,
                 blank_pad(" Force FT [N/mm2]", kTitle), " blue with skew", axis_.title, 4,
                 slot + 1, model::kRangesOverlay);
    if (t.compare_count > 0) {
      const auto kept = std::min({count_of(t.compare_count), d.size(), t.compare_x.size()});
      std::copy_n(d.begin(), kept, t.compare_x.begin());
    }
  }

  const std::vector<float> force = first_n(t.second_value, n);
  if (skew_.on && n > 2 && force_path) {
    if (steps == 1) {
      draw_curve(d, force, 1, n, title, skew_.title, axis_.title, 4, 11, model::kRangesFromData);
      draw_curve(d, first_n(t.last_step_unskewed, n), 1, n, title, "without skew", axis_.title,
                 8, 12, model::kRangesFromData);
    } else {
      draw_curve(d, force, 1, n, title, "without skew", axis_.title, 8, 11,
                 model::kRangesFromData);
      draw_curve(d, first_n(t.first_step_unskewed, n), 2, n, title, "", axis_.title, 1, 11,
                 model::kRangesFromData);
      draw_curve(d, first_n(t.last_step_main, n), 2, n, title, "", axis_.title, 1, 22,
                 model::kRangesFromData);
      draw_curve(d, first_n(t.last_step_unskewed, n), 1, n, title, "without skew", axis_.title,
                 8, 21, model::kRangesFromData);
    }
    line_force_diagrams(steps > 1 ? 15 : 14);
  } else if (!skew_.on && force_path && steps == 1 && n >= 3 && saved_skew_ == 0.0f) {
    if (axisymmetric)
      draw_curve(d, first_n(t.last_step_main, n), 1, n, title, "without skewing", axis_.title,
                 8, 51, model::kRangesFromData);
    else
      draw_curve(d, force, 2, n, title, "without skewing", axis_.title, 8, 11,
                 model::kRangesFromData);
    if (line_force_diagrams(14)) t.compare_count = n;
  }

  // A single position over several current steps: the values of each step.
  if (positions_ == 1 && steps > 1 && force_path) {
    const std::vector<float> x(t.step_curve_x.begin(), t.step_curve_x.begin() + steps);
    const std::vector<float> y(t.step_curve_y.begin(), t.step_curve_y.begin() + steps);
    const std::string second = skew_.on ? skew_.title : (saved_skew_ > 0.0f ? " blue with skew" : "");
    draw_curve(x, y, 1, steps, value_title_, second, axis_.title, 1, 11, model::kRangesFromData);
    if (skew_.on) {
      const std::vector<float> u(t.unskewed_step.begin(), t.unskewed_step.begin() + steps);
      draw_curve(x, u, 1, steps, value_title_, "without skewing", axis_.title, 4, 21,
                 model::kRangesFromData);
    }
  }
  // A single position without force path: the flux linkage of the first column (or the
  // induction at the last column's point) over the current steps.
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  if (positions_ == 1 && !force_path && columns > 0) {
    grf::view().model_shown = 0;
    if (mc_.eval.plot_mode == 0) model::show_model(4);
    const int passes = std::max(mc_.n_beta, 1);
    const bool point = wdg_.flux_kind2[static_cast<std::size_t>(columns - 1)] == kInductionPoint;
    const std::vector<float> x(t.step_curve_x.begin(), t.step_curve_x.begin() + steps);
    std::vector<float> y(count_of(steps), 0.0f);
    for (int s = 1; s <= steps; ++s)
      y[count_of(s - 1)] = point ? std::hypot(res_.pos_ind_b1.at(1, columns, s, 1),
                                              res_.pos_ind_b2.at(1, columns, s, 1))
                                 : res_.flux_grid.at(1, 1, s, passes);
    draw_curve(x, y, 1, steps, point ? blank_pad(" Induction [T]", kTitle) : value_title_,
               point && mc_.move_action == kMoveShift ? "Time [ms]" : "", axis_.title, 1, 11,
               model::kRangesFromData);
    if (skew_.on) {
      const std::vector<float> u(t.unskewed_step.begin(), t.unskewed_step.begin() + steps);
      draw_curve(x, u, 1, steps, value_title_, "without skewing", axis_.title, 4, 21,
                 model::kRangesFromData);
    }
  }
  column_diagrams(force_path);
}

// The winding currents over the positions, the flux linkage and the induced voltage of the
// last winding column, the induction at an induction point.
void MultiRun::column_diagrams(bool force_path) {
  const int n = computed_;
  const int steps = std::max(mc_.nsteps, 1), passes = std::max(mc_.n_beta, 1);
  const std::vector<float> d = display_coordinates();
  const int windings = std::clamp(mc_.num_windings, 0, kMaxRunColumns);
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  std::vector<float> y(count_of(n), 0.0f);

  // Winding currents at the last current step, drawn only when they change over the run.
  if (windings > 0 && n > 1) {
    const int sources = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
    float low = 1e6f, high = -1e6f;
    for (int w = 1; w <= sources; ++w)
      for (int i = 1; i <= n; ++i) {
        const float c = res_.pos_wdg_current.at(i, w, steps, 1);
        low = std::min(low, c);
        high = std::max(high, c);
      }
    if (high - low > 0.001f) {
      kept_range_ = {d.front(), d.back(), low, high};
      for (int w = 1; w <= sources; ++w) {
        // Three equal curves of a group stay apart in the drawing.
        float spread = 1.0f;
        if (wdg_.shape.code == 20) spread = (w - 1) % 3 == 0 ? 1.008f : ((w - 1) % 3 == 1 ? 0.992f : 1.0f);
        for (int i = 1; i <= n; ++i)
          y[count_of(i - 1)] = spread * res_.pos_wdg_current.at(i, w, steps, 1);
        draw_curve(d, y, 1, n, blank_pad("Winding Currents [A]", kTitle),
                   "Angle I vs Up: " + angle_text_, axis_.title,
                   wdg_.column_colour(w), 31,
                   w == 1 ? model::kRangesGiven : model::kRangesOverlay);
      }
    }
  } else if (windings == 0 && columns > 0 && n > 2) {
    float low = 1e6f, high = -1e6f;
    for (int w = 1; w <= columns; ++w)
      for (int i = 1; i <= n; ++i) {
        const float c = res_.curr_grid.at(i, w, steps, passes);
        low = std::min(low, c);
        high = std::max(high, c);
      }
    if (high - low > 0.001f) {
      kept_range_ = {d.front(), d.back(), low, high};
      for (int w = 1; w <= columns; ++w) {
        for (int i = 1; i <= n; ++i) y[count_of(i - 1)] = res_.curr_grid.at(i, w, steps, passes);
        draw_curve(d, y, 1, n, blank_pad("Winding Currents [A]", kTitle), "with skewing",
                   axis_.title, wdg_.column_colour(w), 31,
                   w == 1 ? model::kRangesGiven : model::kRangesOverlay);
      }
    }
  }

  flux_voltage_induction_diagrams(n, false, force_path);
}

// The flux linkage and the induced voltage of the last winding column and the induction at an
// induction point of the last column over the first n positions: after the run (flux from
// position 1, voltage from position 4), or while it runs (both from position 2, the values
// of the positions done).
void MultiRun::flux_voltage_induction_diagrams(int n, bool running, bool force_path) {
  const int steps = std::max(mc_.nsteps, 1), passes = std::max(mc_.n_beta, 1);
  const bool axisymmetric = saved_coord_ == kCoordRz;
  const bool shifted = mc_.move_action == kMoveShift;
  const std::vector<float> d = display_coordinates();
  const int windings = std::clamp(mc_.num_windings, 0, kMaxRunColumns);
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  std::vector<float> y(count_of(n), 0.0f);
  const int first = running ? 2 : 1;

  // Flux linkage and induced voltage of the last winding column.
  if (windings > 0 && columns >= windings && n > 1) {
    for (int i = 1; i <= n; ++i) y[count_of(i - 1)] = res_.flux_grid.at(i, windings, steps, passes);
    const bool per_mm = machine_.arm_length < 1.01f && !axisymmetric;
    const std::string second =
        saved_skew_ > 0.0f ? "with skewing" : (shifted ? "Time [ms]" : "");
    const int slot = axisymmetric ? 32 : (force_path ? 21 : 11);
    const int last = running ? n : n - 1;
    if (largest_magnitude(y, first, last) > kVisible)
      draw_curve(d, y, first, last, blank_pad(per_mm ? "[Vs/mm]" : "[Vs]", kTitle), second,
                 axis_.title, 1, slot, model::kRangesFromData);
    if (n >= 3 && !axisymmetric) {
      std::vector<float> u(count_of(n), 0.0f);
      const auto x = [&](int q) { return static_cast<double>(res_.pos_value[count_of(q - 1)]); };
      const double factor = mc_.move_action > 1 ? 1.0 : time_factor_;
      for (int i = 2; i <= n - 1; ++i)
        u[count_of(i - 1)] = static_cast<float>(
            factor * calc_curr_slope(x(i - 1), x(i), x(i + 1), y[count_of(i - 2)],
                                     y[count_of(i - 1)], y[count_of(i)], x(i)));
      const int vslot = steps > 1 ? 32 : (force_path ? 22 : 12);
      const int from = running ? 2 : 4, to = running ? n - 1 : n - 2;
      if (largest_magnitude(u, from, to) > kVisible)
        draw_curve(d, u, from, to,
                   blank_pad(machine_.arm_length <= 1.0f ? " Voltage [V/mm]" : " Voltage [V]",
                             kTitle),
                   skew_.on ? "with skewing" : "without skewing", axis_.title, 1, vslot,
                   model::kRangesFromData);
    }
  }

  // The induction at an induction point of the last column.
  if (columns > 0 && n > 1 &&
      wdg_.flux_kind2[static_cast<std::size_t>(columns - 1)] == kInductionPoint) {
    for (int i = 1; i <= n; ++i)
      y[count_of(i - 1)] = std::hypot(res_.pos_ind_b1.at(i, columns, steps, 1),
                                      res_.pos_ind_b2.at(i, columns, steps, 1));
    if (largest_magnitude(y, first, n) > kVisible)
      draw_curve(d, y, first, n, blank_pad(" Induction [T]", kTitle), shifted ? "Time [ms]" : "",
                 axis_.title, 1, force_path ? 22 : 21, model::kRangesFromData);
  }
}

}  // namespace quelm::calc
