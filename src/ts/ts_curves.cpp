/*
 * Turns the step histories of a transient run into a list of curves and draws them. The plan is
 * built without touching the graphics: it scales the time axis, adds the rotor curves when the
 * rotor moves, then one curve per winding for currents and again for voltages. Drawing walks that
 * list in order, handing each curve with the shared times to the plotter. Both stages read the
 * run's state and the winding groups, and change neither.
 */
#include "ts/ts_curves.h"

#include <algorithm>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/db/db_groups.h"
#include "model/db/model_db.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"

namespace quelm::ts {

namespace {

constexpr int kShownGroups = 3;
constexpr float kCvPi = 3.1415927f;
constexpr float kCvTwoPi = 6.2831855f;
// The frame of every diagram in its slot of the window's grid, with room for the axis texts.
constexpr float kCvFrameLeft = -0.6f, kCvFrameRight = 0.65f, kCvFrameBottom = -0.45f,
                kCvFrameTop = 0.8f;

// Reads one winding's value from a history stored step after step, `hist_rows` values each, with
// key and step counted from 1: with 5 rows, key 2 at step 3 is index 2 * 5 + 1 = 11. A key outside
// the rows or an index past the end gives 0, so a short history yields zeros, not a shorter curve.
float cv_wdg(const std::vector<float>& a, int key, int step) {
  const TsState& st = ts_state();
  if (key < 1 || key > st.hist_rows) return 0.0f;
  const std::size_t i = static_cast<std::size_t>(step - 1) * static_cast<std::size_t>(st.hist_rows) +
                        static_cast<std::size_t>(key - 1);
  return i < a.size() ? a[i] : 0.0f;
}

// The curves of the windings of the first groups: one per winding, all curves of a group on
// the range of its windings' extremes.
void cv_group_curves(std::vector<TsCurve>& plan, const TsCurve& frame, const std::vector<float>& hist,
                     const char* label, int slot_base) {
  const TsState& st = ts_state();
  const TsGroups& g = ts_system().groups;
  const int shown = std::min(model::get_grp_count(), kShownGroups);
  const model::WbTable& wb = model::db().wb_table;
  for (int p = 1; p <= shown; ++p) {
    const auto P = static_cast<std::size_t>(p - 1);
    // `top` starts just above 0, so a group with only negative values still gets a range reaching
    // up to about 0.
    float top = 1e-32f, bottom = 1e32f;
    for (int k = 1; k <= g.nwdg[P]; ++k)
      for (int s = 1; s <= st.step; ++s) {
        const float v = cv_wdg(hist, g.at(p, k), s);
        top = std::max(top, v);
        bottom = std::min(bottom, v);
      }
    // A second pass, because every curve of the group needs the extremes of all its windings.
    for (int k = 1; k <= g.nwdg[P]; ++k) {
      const int key = g.at(p, k);
      TsCurve c = frame;
      c.y_label = label;
      c.title = io::fmt_string("(A14,I1)", "Group number: ", static_cast<std::int32_t>(g.list[P]));
      c.colour = wb.in_use(key) ? wb.col[static_cast<std::size_t>(key)] : 1;
      // The slots end at `slot_base` however many groups are shown: with base 113, three groups
      // take 111 to 113 and two take 112 and 113.
      c.slot = slot_base - shown + p;
      c.ymin = bottom;
      c.ymax = top;
      for (int s = 1; s <= st.step; ++s) c.y.push_back(cv_wdg(hist, key, s));
      plan.push_back(std::move(c));
    }
  }
}

}  // namespace

std::vector<TsCurve> ts_curve_plan(float end_time, std::vector<float>& times) {
  const TsState& st = ts_state();
  // A negative count would turn into a huge size in the `assign` below.
  const int n = std::max(0, st.step);
  const bool seconds = end_time >= 1.0f;
  const float scale = seconds ? 1.0f : 1000.0f;
  TsCurve frame;
  frame.x_label = seconds ? "Time [s]" : "Time [ms]";
  frame.xmin = 0.0f;
  frame.xmax = scale * end_time;
  frame.frame_left = kCvFrameLeft;
  frame.frame_right = kCvFrameRight;
  frame.frame_bottom = kCvFrameBottom;
  frame.frame_top = kCvFrameTop;
  times.assign(static_cast<std::size_t>(n), 0.0f);
  for (int s = 1; s <= n && static_cast<std::size_t>(s) <= st.t_hist.size(); ++s)
    times[static_cast<std::size_t>(s - 1)] = st.t_hist[static_cast<std::size_t>(s - 1)] * scale;
  std::vector<TsCurve> plan;
  if (ts_rotor_moves() == 1) {
    auto mech = [&](const std::vector<float>& a, float factor, const char* label, int slot) {
      TsCurve c = frame;
      c.y_label = label;
      c.slot = slot;
      c.y_from_data = true;
      // Stops at the end of the history, so this curve may have fewer points than `times`.
      for (int s = 1; s <= n && static_cast<std::size_t>(s) <= a.size(); ++s)
        c.y.push_back(a[static_cast<std::size_t>(s - 1)] * factor);
      plan.push_back(std::move(c));
    };
    mech(st.angle_hist, 180.0f / kCvPi, "Rot. Angle [deg]", -101);
    // Radians per second to turns per minute: 157.08 becomes about 1500.
    mech(st.speed_hist, 60.0f / kCvTwoPi, "Speed [1/min]", 102);
    mech(st.torque_hist, 1.0f, "Torque [Nm]", 103);
  }
  cv_group_curves(plan, frame, st.cur_hist, "Current [A]", 113);
  cv_group_curves(plan, frame, st.volt_hist, "Voltage [V]", 123);
  return plan;
}

void display_data(float end_time) {
  if (grf::view().graphics_on == 0) return;
  model::redraw_pictures();
  std::vector<float> times;
  std::vector<TsCurve> plan = ts_curve_plan(end_time, times);
  // The window is kept here and restored after the plots, so that `draw_model` works in the
  // caller's coordinates.
  float wx0 = 0, wx1 = 0, wy0 = 0, wy1 = 0;
  grf::g_get_window(wx0, wx1, wy0, wy1);
  for (TsCurve& c : plan) {
    model::CurvePlot p;
    p.x = times;
    p.y = c.y;
    p.first = 1;
    // Counted from the y values, as `times` may be longer.
    p.last = static_cast<int>(c.y.size());
    if (p.last < 2) continue;
    p.colour = c.colour;
    p.x_title = c.x_label;
    p.plot_title = c.y_label;
    p.legend = c.title;
    p.xmin = c.xmin;
    p.xmax = c.xmax;
    p.ymin = c.ymin;
    p.ymax = c.ymax;
    p.range_mode = c.y_from_data ? model::kRangesGivenX : model::kRangesGiven;
    p.layout = c.slot;
    p.frame_left = c.frame_left;
    p.frame_right = c.frame_right;
    p.frame_bottom = c.frame_bottom;
    p.frame_top = c.frame_top;
    model::plot_curves(p);
  }
  grf::g_window(wx0, wx1, wy0, wy1);
  model::draw_model();
  grf::g_flush();
}

}  // namespace quelm::ts
