/*
 * Reads a listed curve into the shared shape tables, scales its y values to the base value,
 * settles axis titles and the x range, and draws the curves of the set-up windings in one diagram.
 * The tables, the range and the pole-pair count are changed in place in the program state, while
 * titles, the conversion flag and the largest x go back through the caller's record. The order of
 * steps counts: extremes come from the values as read, and x is converted in the tables before the
 * plotted copies are made. The factors for milliseconds and thousandths touch only those copies.
 */
#include "calc/losses/list_curve_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/losses/current_shape_input.h"
#include "calc/losses/curve_list_file.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/diagram/curve_plot.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/excitation.h"

namespace quelm::calc {

namespace list_curve_input_detail {
namespace {

// Start value of the searches for extremes; a maximum still at -kHuge afterwards means that no
// point was seen.
constexpr float kHuge = 1e20f;
constexpr int kFluxType = 2, kVoltageType = 5;

// The preset answer in a batch run, else the user's.
int ask(const char* question, int preset) {
  // Both calls preset No, so a batch run leaves the x values unconverted.
  int answer = preset;
  if (control().batch_mode == 0) choice_dialog(question, kChoiceNoYes, answer);
  return answer;
}

// Type of the first subregion of the winding, whose key may carry a sign; 0 without subregions,
// which leads to the titles and the unit factor of a current.
int first_subregion_type(int key) {
  std::vector<std::int32_t> subregions;
  if (model::get_wb_sr(std::abs(key), subregions) == 0 || subregions.empty()) return 0;
  int sr = subregions.front();
  model::SrFields s;
  model::read_sr(model::kByKey, sr, s);
  return s.type;
}

// The colour is at least 1, also for key 0 and for a winding without subregions.
int winding_colour(int key) {
  int wb = std::abs(key);
  model::WbFields w;
  std::vector<std::int32_t> subregions;
  if (wb == 0 || model::get_wb_sr(wb, subregions) == 0) return 1;
  model::read_wb(model::kByKey, wb, w);
  return std::max(std::abs(w.col), 1);
}

}  // namespace
}  // namespace list_curve_input_detail

int input_txt_file(int winding, ListCurveInput& io) {
  using namespace list_curve_input_detail;
  MultiWdgTab& t = *state().calc.multi_wdg;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  MachineParam& mp = *state().base.machine;
  t.shape.code = kShapeFromList;
  // A file named by the caller (a batch run looks it up) is read without a dialog.
  const bool named = !io.batch_file.empty();
  std::string title;
  // A negative status brings up the format help and returns 1; a positive one is passed on
  // unchanged.
  const int read = named ? open_list_file_direct(io.batch_file, title) : open_list_file(winding, title);
  if (read < 0) {
    show_list_file_help("Multiple : Format of File  xxx.TXT");
    write_mess(" No input file, Use editor to make file with name xxx  and extension .txt");
    return 1;
  }
  // The list reader has said why it refused the file.
  if (read > 0) {
    return read;
  }
  t.shape.code = kShapeFromList;
  // The curve of a named file is taken from column 1, whatever winding was passed.
  const int w = named ? 1 : winding;
  // Columns and points count from 1 in these accessors, so the loops run from 1 to count
  // inclusive.
  auto x_at = [&t](int col, int k) -> float& { return t.tab_x[MultiWdgTab::shape_cell(col, k)]; };
  auto y_at = [&t](int col, int k) -> float& { return t.tab_y[MultiWdgTab::shape_cell(col, k)]; };
  auto count = [&t](int col) { return t.tab_n[static_cast<std::size_t>(col - 1)]; };

  // Extremes of the new curve; the y values scaled to the base value.
  float xmax = -kHuge, xmin = kHuge, ymax = -kHuge, ymin = kHuge;
  for (int k = 1; k <= count(w); ++k) {
    xmax = std::max(xmax, x_at(w, k));
    xmin = std::min(xmin, x_at(w, k));
    ymax = std::max(ymax, y_at(w, k));
    ymin = std::min(ymin, y_at(w, k));
  }
  // The largest value becomes the base value; when it is too small to scale by, the smallest.
  // A curve that is zero throughout has nothing to scale by and stays zero.
  const float base = mc.list_base_value;
  // With values from -8 to 0 the divisor is -8, so at base 100 the point -8 becomes +100 and the
  // curve changes sign.
  const float by = std::fabs(ymax) > 1e-4f ? ymax : ymin;
  if (base != 1.0f && count(w) > 0 && by != 0.0f) {
    for (int k = 1; k <= count(w); ++k) y_at(w, k) = base * y_at(w, k) / by;
    ymax = base;
  }
  // The x axis starts at zero or below, even when the curve begins later.
  float plot_xmin = xmin < 0.0f ? xmin : 0.0f;
  // ymin still holds the value from before scaling; when negative, only its sign counts and the
  // axis becomes symmetric, -100 to 100 for a ymax of 100.
  const float plot_ymin = ymin < 0.0f ? -ymax : ymin;

  // Titles from the newest set-up winding.
  const int newest = std::clamp(t.key_count, 1, kMaxShapeTables);
  const int type = first_subregion_type(t.keys[static_cast<std::size_t>(newest - 1)]);
  io.kind = type;
  const bool axi = control().coord_system == kCoordRz;
  if (type == kFluxType) io.y_title = axi ? " Winding flux [Vs]" : " Winding flux [Vs/mm]";
  else if (type == kVoltageType) io.y_title = axi ? " Winding voltage [V]" : " Winding voltage [V/mm]";
  else io.y_title = " Winding currents [A]";
  if (control().coord_system == kCoordPolar) {
    io.x_title = "Rotor position [Dgr]:";
  } else {
    io.x_title = "Rotor position [mm]:";
    // This stays in the machine record after the call.
    mp.num_pol_pair = 1;
  }
  io.plot_title = " Data from File xxx.txt";
  const float pole_pairs = static_cast<float>(std::max(mp.num_pol_pair, 1));

  // Time or mechanical angle.
  float time_factor = 1.0f;
  if (control().problem_type == kProblemTransient) {
    float& t1 = state().model.excitation->t1;
    if (ask(" file xx.txt: Convert to Time T1  ?", kAnswerNo) == kAnswerYes) {
      float largest = -kHuge;
      for (int k = 1; k <= count(newest); ++k) largest = std::max(largest, x_at(newest, k));
      // Stretches x so that its largest value lands on t1: with t1 = 0.02 and a largest x of 360,
      // 180 becomes 0.01. A largest value of zero would divide by zero.
      if (std::fabs(largest) > 0.0f && largest > -kHuge)
        for (int k = 1; k <= count(newest); ++k) x_at(newest, k) *= t1 / largest;
      xmax = t1;
    } else {
      // Without conversion the end time follows the file instead.
      t1 = xmax;
    }
    io.x_title = t1 < 0.1f ? "Time  [ms]:" : "Time  [s]:";
    // The tables stay in seconds; 0.02 is drawn as 20.
    if (t1 < 0.1f) time_factor = 1000.0f;
    mc.range_phi = t1;
  } else if (t.key_count == 1 && count(1) > 0) {
    const float end = x_at(1, count(1));
    if (end > 355.0f && end < 365.0f &&
        ask(" file xx.txt: electr. angle, convert to mech. angle ?", kAnswerNo) == kAnswerYes) {
      // The table's own x values are divided further down; with 2 pole pairs a range of 360
      // becomes 180.
      io.convert = 1;
      mc.range_phi = xmax / pole_pairs;
      plot_xmin /= pole_pairs;
    }
  }

  // The curves of all set-up windings; flux and voltage in thousandths.
  if (io.convert == 1)
    for (int k = 1; k <= count(newest); ++k) x_at(newest, k) /= pole_pairs;
  const float y_factor = type == kFluxType || type == kVoltageType ? 0.001f : 1.0f;
  float largest_x = -kHuge;
  std::vector<float> xs, ys;
  for (int col = 1; col <= std::min(t.key_count, kMaxShapeTables); ++col) {
    const int n = count(col);
    if (n < 1) continue;
    xs.assign(static_cast<std::size_t>(n), 0.0f);
    ys.assign(static_cast<std::size_t>(n), 0.0f);
    for (int k = 1; k <= n; ++k) {
      xs[static_cast<std::size_t>(k - 1)] = x_at(col, k) * time_factor;
      ys[static_cast<std::size_t>(k - 1)] = y_at(col, k) * y_factor;
      largest_x = std::max(largest_x, xs[static_cast<std::size_t>(k - 1)]);
    }
    model::CurvePlot plot;
    plot.x = xs;
    plot.y = ys;
    plot.last = n;
    plot.colour = winding_colour(t.keys[static_cast<std::size_t>(col - 1)]);
    plot.x_title = io.x_title;
    plot.plot_title = io.y_title;
    plot.legend = io.plot_title;
    plot.xmin = plot_xmin * time_factor;
    // Keeps the axis from having zero width when all x are zero.
    plot.xmax = std::max(xmax * time_factor, plot.xmin + 1e-6f);
    plot.ymin = plot_ymin * y_factor;
    plot.ymax = std::max(ymax * y_factor, plot.ymin + 1e-6f);
    // Column 1 sets the axes and later columns are laid over them.
    plot.range_mode = col == 1 ? model::kRangesGiven : model::kRangesOverlay;
    model::plot_curves(plot);
  }
  // Undoes the plot's time factor, so the caller gets the unit of the tables, or 0 when no column
  // had points.
  io.largest_x = largest_x > -kHuge ? largest_x / time_factor : 0.0f;
  return 0;
}

}  // namespace quelm::calc
