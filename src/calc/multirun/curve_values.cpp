// The values each position contributes to the diagrams of the run, the closure of a run over
// one movement period (its last position made equal to its first), and the picture of the
// field at each position.
#include <algorithm>
#include <cmath>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/multirun/source_excitation.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_contour.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_symbols_drawing.h"

namespace quelm::calc {

namespace {

constexpr double kRangeReached = 0.9995;
constexpr double kFullPeriod = 0.95;
constexpr double kClosedBelow = 0.98, kClosedAbove = 1.02;
// The currents at the end of a period repeat those at its start within this share of the
// largest of them (single-precision sines of the same phase one period apart differ by less).
constexpr float kCurrentsRepeat = 1e-3f;
constexpr int kPictureLineWidth = 16600;

float& cell(std::vector<float>& v, int p) { return v[static_cast<std::size_t>(p - 1)]; }

}  // namespace

void MultiRun::last_slice_curve_values(int p, int c, int k) {
  PositionEvalTables& t = res_.eval;
  if (p < 1 || static_cast<std::size_t>(p) > t.unskewed_value.size()) return;
  float value = 0.0f;
  bool set = false;
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  if (mc_.force_eval <= 0 && columns > 0) {
    const auto& last = col_values_[static_cast<std::size_t>(columns - 1)];
    value = wdg_.flux_kind2[0] == kObsInductionPoint ? std::hypot(last[1], last[2]) : last[0];
    set = true;
  } else if (line_pass(k)) {
    const float mf = mc_.machine_factor;
    if (rotation_) {
      value = mf * slice_force_.torque;
    } else if (control().coord_system == kCoordRz) {
      value = mf * slice_force_.fy;
    } else {
      const float length = machine_.arm_length;
      value = std::fabs(step2_) > std::fabs(step_) ? length * mf * slice_force_.fy
                                                   : length * mf * slice_force_.fx;
    }
    set = true;
  }
  if (!set) return;
  cell(t.unskewed_value, p) = value;
  t.unskewed_step[static_cast<std::size_t>(c - 1)] = value;
  unskewed_t_ = value;
}

void MultiRun::pass_curve_values(int p, int c, int k) {
  PositionEvalTables& t = res_.eval;
  if (p < 1 || static_cast<std::size_t>(p) > t.main_value.size()) return;
  const bool axisymmetric = control().coord_system == kCoordRz;
  const float fx = res_.force1_grid.at(p, 1, c, k), fy = res_.force2_grid.at(p, 1, c, k);
  const float torque = res_.pos_torque.at(p, 1, c, k);
  float main = 0.0f, second = 0.0f;
  if (mc_.force_eval <= 0) {
    main = second = res_.flux_grid.at(p, 1, c, k);
    const int type = wdg_.type_words[0];
    mc_.eval.first_column_type = type == 7 ? 8 : type;
  } else {
    const double x1_mm = mc_.phi_start, x2_mm = mc_.range_phi;
    if (axisymmetric || step2_ != 0.0) {
      main = std::fabs(fy);
    } else {
      main = std::hypot(fx, fy);
      if (std::fabs(step_) > std::fabs(x1_mm)) main = std::fabs(fx);
      if (std::fabs(step_) < std::fabs(x1_mm)) main = std::fabs(fy);
    }
    if (rotation_) main = torque;
    if (!rotation_) {
      if (axisymmetric) {
        second = fy;
      } else if (control().coord_system == kCoordCartesian) {
        second = std::fabs(x2_mm) > std::fabs(x1_mm) ? fx : (std::fabs(x2_mm) < std::fabs(x1_mm) ? fy : main);
      } else {
        second = main;
      }
    } else {
      second = main;
    }
  }
  const int steps = std::max(mc_.nsteps, 1);
  if (c == 1) {
    if (control().coord_system == kCoordPolar) {
      cell(t.first_step_unskewed, p) = cell(t.unskewed_value, p);
      second = torque;
    }
    if (mc_.force_dens_eval != 0 && line_pass(k)) {
      const int lines = std::clamp(mc_.extra_line_count, 0, kMaxExtraLines);
      for (int l = 0; l < lines; ++l) {
        const auto at = static_cast<std::size_t>(l);
        cell(t.line_curve_n[at], p) = t.line_force_n[at] * machine_.arm_length;
        cell(t.line_curve_t[at], p) = t.line_force_t[at] * machine_.arm_length;
      }
      mc_.eval.positions_done = p;
    }
  }
  cell(t.main_value, p) = main;
  cell(t.second_value, p) = second;
  if ((steps == 1 && c == 1) || (steps > 1 && c == steps)) {
    cell(t.last_step_unskewed, p) = cell(t.unskewed_value, p);
    cell(t.last_step_main, p) = main;
  }
  const double offset = linear_ ? run_offset1_ : 0.0;
  cell(t.display_x, p) = static_cast<float>(
      std::fabs(axis_.factor * res_.pos_value[static_cast<std::size_t>(p - 1)] + offset));
  if (positions_ == 1 && steps > 1) {
    float y = main;
    if (mc_.force_eval <= 0) {
      const int col = mc_.pos_wdg_count > mc_.num_windings ? mc_.num_windings + 1 : 1;
      y = res_.flux_grid.at(p, col, c, k);
    } else if (rotation_) {
      y = torque;
    }
    t.step_curve_x[static_cast<std::size_t>(c - 1)] = std::fabs(res_.step_irms[static_cast<std::size_t>(c - 1)]);
    t.step_curve_y[static_cast<std::size_t>(c - 1)] = y;
  }
}

void MultiRun::period_closure(int p, int c) {
  if (p < 3 || !(std::fabs(range_) > 0.0)) return;
  const double period = move_period_in_run_unit(machine_, rotation_);
  if (!(period > 0.0)) return;
  // The position at the end of the range; the extra positions some runs add beyond it keep
  // their own values.
  const double reached = std::fabs(running_pos_) / std::fabs(range_);
  if (reached < kRangeReached || reached > 2.0 - kRangeReached) return;
  if (std::fabs(range_) < kFullPeriod * period) return;
  // The currents at the end of the range.
  int done = first_call_;
  calc_wdg_currents_pos(static_cast<float>(range_), done, rotation_ ? 1 : 0, wdg_.count_pos,
                        machine_.move_period, mc_.shape_phase);
  // The excitation repeats too only where the currents at the end are those of the first
  // position: currents from a list over the positions (a ramp, say) need not close the period.
  bool currents_repeat = true;
  if (mc_.exc_kind == 1) {
    const float npar = mc_.parallel_flag == 0 ? machine_.num_par_wdgs : 1.0f;
    const int n = std::clamp(wdg_.count_pos, 0, kMaxRunWindings);
    float largest = 0.0f, apart = 0.0f;
    for (int w = 1; w <= n; ++w) {
      const float end = wdg_.currents[static_cast<std::size_t>(w - 1)] * present_factor_ * npar;
      const float start = res_.pos_wdg_current.at(1, w, c, 1);
      res_.pos_wdg_current.ref(p, w, c, 1) = end;
      largest = std::max({largest, std::fabs(start), std::fabs(end)});
      apart = std::max(apart, std::fabs(end - start));
    }
    currents_repeat = apart <= kCurrentsRepeat * largest;
  }
  const double first = res_.pos_value[0];
  res_.pos_value[static_cast<std::size_t>(p - 1)] = static_cast<float>(range_);
  const double share = std::fabs(range_) / period;
  if (!(share > kClosedBelow && share < kClosedAbove)) return;
  // The last position repeats the first only where it lies one period after it: nearer to that
  // than half a step. A fine run that ends a step short of the period (180 positions over 0 to
  // 179 degrees of a period of 180) ends on a position of its own.
  const double step = std::fabs(step_ != 0.0 ? step_ : step2_);
  if (!(std::fabs(std::fabs(range_ - first) - period) < 0.5 * step)) return;
  if (!currents_repeat) return;
  closure_copied_ = p;
  const int passes = std::max(mc_.n_beta, 1);
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  for (int s = 1; s <= c; ++s) {
    for (int k = 1; k <= passes; ++k) {
      for (RunGrid* g : {&res_.pos_torque, &res_.force1_grid, &res_.force2_grid})
        g->ref(p, 1, s, k) = g->at(1, 1, s, k);
      for (int col = 1; col <= columns; ++col)
        res_.flux_grid.ref(p, col, s, k) = res_.flux_grid.at(1, col, s, k);
    }
    for (int col = 1; col <= columns; ++col)
      for (RunGrid* g : {&res_.pos_ind_b1, &res_.pos_ind_b2, &res_.pos_mue_r, &res_.pos_wdg_current})
        g->ref(p, col, s, 1) = g->at(1, col, s, 1);
  }
  std::vector<float>& latest = res_.eval.latest_flux;
  for (int col = 1; col <= columns; ++col) {
    const std::size_t to = PositionEvalTables::column_cell(col, p);
    const std::size_t from = PositionEvalTables::column_cell(col, 1);
    if (to < latest.size()) latest[to] = latest[from];
  }
}

// The picture of a position is drawn in the drawing colours of the colour set as they stand,
// and its colour plot with the range the model keeps: the colour plot takes no colour setting
// or scale parameter of its own, and no drawing colour is switched for the picture, so nothing
// has to be put back on any way out of it.
void MultiRun::position_picture(int, int c, int k) {
  if (mc_.eval.plot_mode <= 0 || state().grf.view->graphics_on == 0) return;
  model::redraw_pictures();
  if (!line_pass(k)) return;
  const int mode = mc_.eval.plot_mode;
  if (mode == 1 || mode == 2) model::draw_contour(0);
  if (mode == 2) plot_color_all(2, 1);
  if (mode == 3) plot_color_all(2, 2);
  if (mode == 1 || mode == 2) {
    int lines = mc_.eval.flux_line_count;
    draw_flux_lines(lines);
  }
  model::draw_all_se(mode == 3 ? 1 : 4);
  std::string label = "Move position:" + position_text_ + (rotation_ ? "[Degr]" : "[mm]  ");
  label = blank_pad(label, 32) + "Max. Current: " +
          io::fmt_string("( F10.2 )", res_.step_irms[static_cast<std::size_t>(c - 1)]) + "[A]";
  grf::g_lwidth(kPictureLineWidth);
  float x = 0.0f, y = 0.0f;
  grf::g_norm_to_window(-0.9f, -0.9f, x, y);
  model::draw_text(x, y, blank_pad(label, 80), 0.55f, 1, 2, 1);
  model::open_metafile_default();
}

}  // namespace quelm::calc
