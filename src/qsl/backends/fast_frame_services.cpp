/*
 * Helpers for the fast calculation drivers, working on the shared program state and the loaded
 * model rather than on data handed in. The model checks scan the element and node tables and
 * return findings through reference arguments. The current preview writes amplitudes into the
 * run's winding table, has the currents evaluated there point by point, and plots them from
 * copies. It therefore needs the winding table and the movement control filled beforehand, and it
 * leaves its amplitude in the table.
 */
#include "qsl/backends/fast_frame_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fe/element_nodes.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multirun/source_excitation.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/diagram/curve_plot.h"
#include "model/materials/mc_key_curves.h"
#include "model/regions/boundary_chains.h"
#include "qsl/runtime/qsl_output.h"
#include "store/modelfile/protocol_file.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kTextLength = 60;
constexpr int kPreviewPoints = 25;
constexpr int kPreviewWindings = 20;
constexpr int kTimeMode = 2;  // move actions from 2 on: time instead of position
// Magnetisation components below this (T) count as none.
constexpr float kMagnetFloor = 1e-5f;

}  // namespace

void fast_protocol_line(std::string_view text) {
  io::FileUnits& u = *state().io.file_units;
  store::write_protocol(u.protocol_unit, u.protocol_name, text);
}

void model_magnets(int& count, float& remanence) {
  count = 0;
  remanence = 0.0f;
  const model::ModelDb& d = model::db();
  for (int e = 1; e <= d.ele_table.hwm; ++e) {
    calc::EleData el;
    if (!calc::gather_element_shared(e, el)) continue;
    // The magnitude of both components counts, so the direction does not matter: 0.6 and 0.8 give
    // 1.0 T. Without magnets both results stay 0.
    const float m = std::hypot(el.m1, el.m2);
    if (m <= kMagnetFloor) continue;
    ++count;
    remanence = std::max(remanence, m);
  }
}

void check_bcond_fast(int& status, std::string& text1, std::string& text2) {
  status = 0;
  text1 = text2 = std::string(kTextLength, ' ');
  // The scan must precede the test of the nonlinear flag, which it refreshes.
  model::scan_se_word3();
  model::calc_model_extents();
  if (control().nonlin_flag != 0) model::set_mc_loaded_flag(1);
  int result = 0;
  model::chk_bcond_nodes(result);
  // Any result other than 1 or 2 passes, with status 0 and both texts blank.
  if (result != 1 && result != 2) return;
  const char* text = result == 1 ? model::kTextNoBoundaryConditions : model::kTextZeroPotentialMissing;
  text2 = blank_pad(text, kTextLength);
  // A script run goes on; it is told why the field may be wrong.
  if (control().batch_mode != 0) {
    // Status stays 0 here although text2 is filled, so callers must decide on the status and not
    // on the text.
    qsl_warning_f(trimmed(text));
    return;
  }
  status = 3;
}

void plot_wdg_currents(float amplitude) {
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const MachineParam& mp = *state().base.machine;
  const int n = std::clamp(t.key_count, 0, calc::kMaxRunWindings);
  // All n windings get the amplitude, not only those drawn, and this happens even when more than
  // 20 are present.
  for (int i = 0; i < n; ++i) t.amplitude[static_cast<std::size_t>(i)] = amplitude;
  const bool time = mc.move_action >= kTimeMode;
  const bool polar = control().coord_system == kCoordPolar && !time;
  // The period in the unit of the run's positions, and the factor to the axis unit.
  float period = mp.move_period;
  double to_axis = 1.0;
  if (time) {
    to_axis = 1000.0;  // ms
  } else if (polar) {
    // Positions are evaluated in radians and plotted in degrees: a period of 90 becomes about
    // 1.571 and returns to 90 on the axis.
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
    // Both ends are included, so 25 points make 24 intervals; a period of 360 degrees is sampled
    // every 15 degrees.
    const double p = k * static_cast<double>(period) / (kPreviewPoints - 1);
    int done = 0;
    // Set anew for each point, as is the done flag, so every evaluation starts from the same
    // values.
    float per = period;
    calc::calc_wdg_currents_pos(static_cast<float>(p), done, polar ? 1 : 0, n, per, mc.shape_phase);
    xs[static_cast<std::size_t>(k)] = static_cast<float>(p * to_axis);
    for (int w = 0; w < drawn; ++w) {
      const float v = t.currents[static_cast<std::size_t>(w)];
      ys[static_cast<std::size_t>(w)][static_cast<std::size_t>(k)] = v;
      largest = std::max(largest, std::fabs(v));
    }
  }
  const model::WbTable& wb = model::db().wb_table;
  // The floor keeps the vertical range from collapsing when all currents are zero.
  const float m = std::max(largest, 1e-6f);
  for (int w = 0; w < drawn; ++w) {
    model::CurvePlot plot;
    plot.x = xs;
    plot.y = ys[static_cast<std::size_t>(w)];
    plot.last = kPreviewPoints;
    const int key = t.keys[static_cast<std::size_t>(w)];
    // The sign of the stored colour is dropped and 0 becomes 1: -4 draws in colour 4, a key not in
    // use in colour 1.
    plot.colour = wb.in_use(key) ? std::max(std::abs(static_cast<int>(wb.col[static_cast<std::size_t>(key)])), 1) : 1;
    plot.x_title = time ? "Time [ms]:" : polar ? "Rotor position [Dgr]:" : "Rotor position [mm]:";
    plot.plot_title = "Current [A]";
    plot.xmin = 0.0f;
    plot.xmax = std::max(xs.back(), 1e-6f);
    plot.ymin = -m;
    plot.ymax = m;
    // The first winding sets up the axes and the others are laid over them, which is why all share
    // one range taken from the largest current.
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

}  // namespace quelm::qsl
