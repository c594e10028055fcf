/*
 * Works on the shared program state: the winding tables and control values of the run, and the
 * model database. The winding entry gives back the number it entered but does not store it in
 * key_count, the count the preview reads. The preview takes its currents from the table that
 * calc_wdg_currents_pos refills for each point, so afterwards that table holds the values of the
 * last point.
 */
#include "calc/fastrun/fast_frame_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/fe/element_nodes.h"
#include "calc/multirun/multi_run.h"
#include "calc/multirun/source_excitation.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/diagram/curve_plot.h"
#include "model/materials/mc_key_curves.h"
#include "model/regions/boundary_chains.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

int enter_found_windings(std::span<const std::int32_t> keys, int count, int second_kind) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  // A negative count enters nothing. The span must hold at least n keys, since it is indexed
  // without a further test.
  const int n = std::clamp(count, 0, kMaxRunWindings);
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    t.keys[at] = keys[at];
    t.kind[at] = kSrcWinding;
    // The flux columns have their own limit: a winding past kMaxRunColumns still gets its key and
    // kind, but no flux column.
    if (i < kMaxRunColumns) {
      t.flux_key[at] = keys[at];
      t.flux_kind[at] = kSrcWinding;
      t.flux_key2[at] = 0;
      t.flux_kind2[at] = second_kind;
    }
  }
  return n;
}

namespace {

constexpr std::size_t kTextLength = 60;
constexpr int kPreviewPoints = 25;
constexpr int kPreviewWindings = 20;
constexpr int kTimeMode = 2;  // move actions from 2 on: time instead of position

}  // namespace

std::string fast_bcond_fault(std::string& text1, std::string& text2) {
  text1 = text2 = std::string(kTextLength, ' ');
  model::scan_se_word3();
  model::calc_model_extents();
  // The scan above has to run first, because it refreshes the flag tested here.
  if (control().nonlin_flag != 0) model::set_mc_loaded_flag(1);
  int result = 0;
  model::chk_bcond_nodes(result);
  // Only 1 and 2 are faults; with another result both texts stay blank and the empty string means
  // that the conditions hold.
  if (result != 1 && result != 2) return {};
  const char* text = result == 1 ? model::kTextNoBoundaryConditions : model::kTextZeroPotentialMissing;
  text2 = blank_pad(text, kTextLength);
  return std::string(trimmed(text));
}

void plot_wdg_currents() {
  const MultiWdgTab& t = *state().calc.multi_wdg;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const MachineParam& mp = *state().base.machine;
  const int n = std::clamp(t.key_count, 0, kMaxRunWindings);
  const bool time = mc.move_action >= kTimeMode;
  const bool polar = control().coord_system == kCoordPolar && !time;
  // The period in the unit of the run's positions, and the factor to the axis unit.
  float period = mp.move_period;
  double to_axis = 1.0;
  if (time) {
    to_axis = 1000.0;  // ms
  } else if (polar) {
    // The run counts rotor positions in radians, the axis in degrees: a period of 90 becomes
    // 1.5708 here and to_axis turns it back into 90.
    period = static_cast<float>(period * kPi / 180.0);
    to_axis = 180.0 / kPi;
  } else {
    period = period / 1000.0f;
    to_axis = 1000.0;  // mm
  }
  const int drawn = std::min(n, kPreviewWindings);
  if (drawn < 1) return;
  std::vector<float> xs(kPreviewPoints);
  std::vector<std::vector<float>> ys(static_cast<std::size_t>(drawn), std::vector<float>(kPreviewPoints));
  float largest = -1e20f;
  for (int k = 0; k < kPreviewPoints; ++k) {
    // 25 points make 24 intervals, so the last point falls on the full period: over 90 degrees
    // they lie 3.75 apart.
    const double p = k * static_cast<double>(period) / (kPreviewPoints - 1);
    int done = 0;
    // A fresh copy for each point, so a change the call makes to its argument cannot shift the
    // points that follow.
    float per = period;
    calc_wdg_currents_pos(static_cast<float>(p), done, polar ? 1 : 0, n, per, mc.shape_phase);
    xs[static_cast<std::size_t>(k)] = static_cast<float>(p * to_axis);
    for (int w = 0; w < drawn; ++w) {
      const float v = t.currents[static_cast<std::size_t>(w)];
      ys[static_cast<std::size_t>(w)][static_cast<std::size_t>(k)] = v;
      largest = std::max(largest, std::fabs(v));
    }
  }
  const model::WbTable& wb = model::db().wb_table;
  // One scale for the drawn windings keeps their amplitudes comparable; the floor keeps the axis
  // range from being empty when the currents are zero.
  const float m = std::max(largest, 1e-6f);
  for (int w = 0; w < drawn; ++w) {
    model::CurvePlot plot;
    plot.x = xs;
    plot.y = ys[static_cast<std::size_t>(w)];
    plot.last = kPreviewPoints;
    const int key = t.keys[static_cast<std::size_t>(w)];
    plot.colour = wb.in_use(key) ? std::max(std::abs(static_cast<int>(wb.col[static_cast<std::size_t>(key)])), 1) : 1;
    plot.x_title = time ? "Time [ms]:" : polar ? "Rotor position [Dgr]:" : "Rotor position [mm]:";
    plot.plot_title = "Current [A]";
    plot.xmin = 0.0f;
    plot.xmax = std::max(xs.back(), 1e-6f);
    plot.ymin = -m;
    plot.ymax = m;
    // The first curve sets the axes and the others are laid over it, so winding 0 must be drawn
    // first.
    plot.range_mode = w == 0 ? model::kRangesGiven : model::kRangesOverlay;
    model::plot_curves(plot);
  }
}

void write_winding_currents(int unit, std::string_view title, float ia, float ib, float ic) {
  io::write_fmt(unit, "(A)", "[" + std::string(56, '*'));
  io::write_fmt(unit, "(A)", title);
  const char tab[] = "\t";
  constexpr std::size_t kLabel = 37;
  io::write_fmt(unit, "(A37,A1,G11.4)", blank_pad("Current phase a      [A]:", kLabel), tab, ia);
  io::write_fmt(unit, "(A37,A1,G11.4)", blank_pad("Current phase b      [A]:", kLabel), tab, ib);
  io::write_fmt(unit, "(A37,A1,G11.4)", blank_pad("Current phase c      [A]:", kLabel), tab, ic);
  io::write_fmt(unit, "(A)", "");
}

void restore_model_keeping_field(const model::ModelDb& saved, bool keep_field) {
  model::ModelDb& d = model::db();
  if (keep_field) {
    d.assign_keeping_field(saved);
  } else {
    d.assign(saved);
  }
  // Needed after either assignment, since the index was built from the mesh that has just been
  // replaced.
  model::mesh_index_stale();
}

}  // namespace quelm::calc
