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
  if (c != steps || k != passes) return;
  const std::string_view title = noload_ != 0 ? noload_title_ : value_title_;
  if (done > 1 && axis_.extent != 0.0f && positions_ > 2 && mc_.force_eval > 0) {
    if (skew_.on && steps == 1) {
      draw_curve(axis_values_, value_curve_, 1, done, title, skew_.title, axis_.title, 4, 1,
           model::kRangesFromData);
      draw_curve(axis_values_, unskewed_curve_, 1, done, title, "without skewing", axis_.title, 1, 1,
           model::kRangesOverlay);
    } else if (steps == 1) {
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
  }
  // The currents of the windings over the positions done.
  if (p > 2 && mc_.num_windings > 0) {
    const int sources = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
    std::vector<float> currents(static_cast<std::size_t>(done));
    for (int w = 1; w <= sources; ++w) {
      for (int i = 1; i <= done; ++i)
        currents[static_cast<std::size_t>(i - 1)] = res_.pos_wdg_current.at(i, w, c, 1);
      draw_curve(axis_values_, currents, 1, done, current_title_, "Angle I vs Up: " + angle_text_,
           axis_.title, w == 1 ? 1 : (w % 7) + 1, 2,
           w == 1 ? model::kRangesFromData : model::kRangesOverlay);
    }
  }
}

}  // namespace quelm::calc
