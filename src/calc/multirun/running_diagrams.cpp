// The diagrams of a multi-position run that grow while it goes on: the torque (or force) over
// the positions done and the winding currents, with the titles composed before the loop.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multirun/multi_run_state.h"
#include "grf/view_state.h"
#include "model/diagram/curve_plot.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kDiagramTitleLength = 40;
constexpr int kCoggingMinRequest = 40;
constexpr int kCoggingMinDone = 4;

}  // namespace

// One curve of the run's diagrams into its slot of the diagram window. The modes that keep
// the range take that of the last diagram drawn, so that a curve laid over another shares its
// axes.
void MultiRun::draw_curve(std::span<const float> x, std::span<const float> y, int first,
                          int last, std::string_view title, std::string_view subtitle,
                          std::string_view x_title, int colour, int slot, int range_mode) {
  model::CurvePlot plot;
  plot.x = x;
  plot.y = y;
  plot.first = first;
  plot.last = last;
  plot.colour = colour == 7 ? 8 : colour;
  plot.plot_title = title;
  plot.legend = subtitle;
  plot.x_title = x_title;
  plot.range_mode = range_mode;
  plot.layout = slot;
  if (range_mode >= model::kRangesGiven) {
    plot.xmin = kept_range_[0];
    plot.xmax = kept_range_[1];
    plot.ymin = kept_range_[2];
    plot.ymax = kept_range_[3];
  }
  model::plot_curves(plot);
  if (grf::view().graphics_on != 0) kept_range_ = {plot.xmin, plot.xmax, plot.ymin, plot.ymax};
}

void MultiRun::compose_titles() {
  const bool per_mm = machine_.arm_length <= 1.0f;
  const bool axisymmetric = control().coord_system == kCoordRz;
  std::string value, noload;
  if (mc_.force_eval == 0) {
    value = per_mm && !axisymmetric ? " Flux 1 [Vs/mm]" : " Flux 1 [Vs]";
    noload = value;
  } else if (axisymmetric) {
    value = " Force Fz [N]";
    noload = " Cogging Force [N]";
  } else if (rotation_) {
    value = per_mm ? " Torque [Nm/mm]" : " Torque [Nm]";
    noload = per_mm ? " Cogging Torque [Nm/mm]" : " Cogging Torque [Nm]";
  } else {
    const char* axis = std::fabs(mc_.range_phi) > std::fabs(mc_.phi_start) ? "x" : "y";
    value = std::string(" Force F") + axis + (per_mm ? " [N/mm]" : " [N]");
    noload = per_mm ? " Cogging Force [N/mm]" : " Cogging Force [N]";
  }
  value_title_ = blank_pad(value, kDiagramTitleLength);
  noload_title_ = blank_pad(noload, kDiagramTitleLength);
  current_title_ = blank_pad(mc_.exc_kind == 1 || mc_.exc_kind == 3 ? "Winding Currents [A]"
                                                                    : "Magnet Remanence [T]",
                             kDiagramTitleLength);
  subtitle_ = blank_pad("without skew", kDiagramTitleLength);
}

void MultiRun::running_diagrams(int p, int c, int k) {
  const int done = p - 1;
  const int steps = std::max(mc_.nsteps, 1);
  const int passes = std::max(mc_.n_beta, 1);
  const bool graphics = grf::view().graphics_on != 0;
  const bool force_path = mc_.force_eval > 0;
  if (c == steps && k == passes) {
    const std::string_view title = noload_ != 0 ? noload_title_ : value_title_;
    if (done > 1 && axis_.extent != 0.0f && positions_ > 2 && force_path) {
      if (skew_.on && steps == 1) {
        draw_curve(axis_values_, value_curve_, 1, done, title, skew_.title, axis_.title, 4, 1,
                   model::kRangesFromData);
        draw_curve(axis_values_, unskewed_curve_, 1, done, title, "without skewing", axis_.title,
                   1, 1, model::kRangesOverlay);
      } else if (steps > 1) {
        if (graphics) running_value_family(done);
      } else {
        std::vector<float> values(value_curve_.begin(), value_curve_.begin() + done);
        int shown = done;
        if (noload_ != 0 && done > kCoggingMinDone && std::abs(mc_.nmove) > kCoggingMinRequest) {
          // The cogging curve about its mean level.
          shown = done - 1;
          double mean = 0.0;
          for (int i = 0; i < shown; ++i) mean += values[static_cast<std::size_t>(i)];
          mean /= shown;
          for (float& v : values) v = static_cast<float>(v - mean);
        }
        draw_curve(axis_values_, values, 1, shown, title, "without skewing", axis_.title, 1, 1,
                   model::kRangesFromData);
      }
      // The forces along the extra lines whose forces are computed.
      if (graphics && mc_.force_dens_eval != 0 && mc_.eval.positions_done > 0)
        line_force_diagrams(steps > 1 ? 15 : 14);
    }
    if (p > 2 && (mc_.num_windings > 0 || graphics)) running_currents(done, c);
  }
  // A single position over several current steps: the values of the steps done.
  if (graphics && positions_ < 2 && steps > 1 && c > 2 && force_path) {
    const PositionEvalTables& t = res_.eval;
    draw_curve(t.step_curve_x, t.step_curve_y, 1, c - 1,
               noload_ != 0 ? noload_title_ : value_title_, "", axis_.title, 1, 11,
               model::kRangesFromData);
  }
  // The flux linkage and the voltage of the last winding column and the induction at an
  // induction point, over the positions done.
  if (graphics && p > 2) flux_voltage_induction_diagrams(done, true, force_path);
}

// The value curves of every current step over the positions done, in one frame.
void MultiRun::running_value_family(int done) {
  const int steps = std::max(mc_.nsteps, 1);
  const int pass = std::max(mc_.n_beta, 1);
  const bool axisymmetric = saved_coord_ == kCoordRz;
  std::vector<std::vector<float>> curves(count_of(steps), std::vector<float>(count_of(done)));
  float low = 1e20f, high = -1e20f;
  for (int s = 1; s <= steps; ++s)
    for (int q = 1; q <= done; ++q) {
      const float fx = res_.force1_grid.at(q, 1, s, pass), fy = res_.force2_grid.at(q, 1, s, pass);
      const float v = rotation_ ? res_.pos_torque.at(q, 1, s, pass)
                                : (axisymmetric ? std::fabs(fy) : std::hypot(fx, fy));
      curves[count_of(s - 1)][count_of(q - 1)] = v;
      if (v < low) low = v;
      if (v > high) high = v;
    }
  kept_range_ = {axis_values_[0], axis_values_[count_of(done - 1)], low, high};
  for (int s = 1; s <= steps; ++s)
    draw_curve(axis_values_, curves[count_of(s - 1)], 1, done, value_title_, "without skewing",
               axis_.title, s == 1 ? 1 : (s % 7) + 1, 1,
               s == 1 ? model::kRangesGiven : model::kRangesOverlay);
}

// The currents of the windings (or, without windings, of the columns) over the positions done:
// for the source scaling from 0 to 1.2 times the largest value, else symmetric about 0.
void MultiRun::running_currents(int done, int c) {
  const int sources = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
  const int columns = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  const bool windings = mc_.num_windings > 0;
  const int curves = windings ? sources : columns;
  if (curves < 1) return;
  const auto current = [&](int w, int q) {
    return windings ? res_.pos_wdg_current.at(q, w, c, 1)
                    : res_.curr_grid.at(q, w, c, std::max(mc_.n_beta, 1));
  };
  float low = 1e20f, high = -1e20f;
  for (int w = 1; w <= curves; ++w)
    for (int q = 1; q <= done; ++q) {
      const float v = current(w, q);
      if (v < low) low = v;
      if (v > high) high = v;
    }
  if (mc_.exc_kind == 2) {
    if (low == high) low = 0.0f;
    high *= 1.2f;
  } else {
    high = std::max(std::fabs(low), std::fabs(high));
    low = -high;
  }
  kept_range_ = {axis_values_[0], axis_values_[count_of(done - 1)], low, high};
  std::vector<float> y(count_of(done));
  for (int w = 1; w <= curves; ++w) {
    // Three equal curves of a group stay apart in the drawing.
    float spread = 1.0f;
    if (wdg_.shape.code == 20) spread = (w - 1) % 3 == 0 ? 1.008f : ((w - 1) % 3 == 1 ? 0.992f : 1.0f);
    for (int q = 1; q <= done; ++q) y[count_of(q - 1)] = spread * current(w, q);
    draw_curve(axis_values_, y, 1, done,
               windings ? current_title_ : blank_pad("Winding Currents [A]", kDiagramTitleLength),
               "Angle I vs Up: " + angle_text_, axis_.title,
               wdg_.column_colour(w), 2, w == 1 ? model::kRangesGiven : model::kRangesOverlay);
  }
}

}  // namespace quelm::calc
