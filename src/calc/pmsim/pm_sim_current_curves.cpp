#include "calc/pmsim/pm_sim_current_curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmsim/pm_sim_dialog_rules.h"
#include "model/chains/ndchn_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/template_state.h"

namespace quelm::calc {

namespace pm_sim_current_curves_detail {
namespace {

// Words of the data sheet's record (from 0): connection, rated current (RMS), the length the
// sheet distributes as the iron length, parallel windings.
constexpr std::size_t kSheetConnection = 1, kSheetRatedCurrent = 2, kSheetLength = 6,
                      kSheetParallel = 7;

// The rated current of the machine data sheet ("RZV-Daten") on a model built by a stator and a
// rotor template: the sheet's parallel windings, iron length and winding connection, and the
// peak amplitude of every winding. The record holds a rated current only once the sheet has
// been applied (the defaults leave it 0), so a rated current not 0 is the sheet loaded.
void take_sheet_current(int windings) {
  ProgramState& s = state();
  const std::array<std::int32_t, 2>& built = model::ndchn_state().tpl.stator_rotor_present;
  if (built[0] == 0 || built[1] == 0) return;
  const std::array<float, 32>& sheet = s.model.templates->rzv_data;
  const float rated = sheet[kSheetRatedCurrent];
  if (rated == 0.0f) return;
  MachineParam& mp = *s.base.machine;
  // A sheet without parallel windings or length leaves the run its one winding and the
  // model's length.
  const float parallel = sheet[kSheetParallel];
  mp.num_par_wdgs = std::max(parallel, 1.0f);
  if (sheet[kSheetLength] > 0.0f) mp.arm_length = sheet[kSheetLength];
  // The code as the sheet stored it (its whole part): an entry of 1.7 is a star there and here.
  const int connection = static_cast<int>(sheet[kSheetConnection]);
  s.calc.run_report->wdg_connection = connection;
  const float amplitude = pm_sim_sheet_amplitude(rated, parallel, connection);
  MultiWdgTab& wdg = *s.calc.multi_wdg;
  for (int i = 0; i < windings; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = amplitude;
}

}  // namespace
}  // namespace pm_sim_current_curves_detail

PmSimCurrentPlot pm_sim_current_curves(PmSimFlags& f, int windings, int shape) {
  using namespace pm_sim_current_curves_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  const MultiCtrl& mc = *s.calc.multi_ctrl;
  MultiWdgTab& wdg = *s.calc.multi_wdg;
  const MachineParam& mp = *s.base.machine;
  // 5. The rated current of the data sheet.
  take_sheet_current(windings);
  // 6. Labels and the step over one period.
  const bool linear = mc.linear_flag != 0;
  const float step = linear ? mp.move_period / 1000.0f / 29.0f
                            : mp.move_period * 3.1415927f / 180.0f / 29.0f;
  // 7. One common amplitude for the drawing.
  const int n = windings;
  f.saved_amplitudes.assign(wdg.amplitude.begin(), wdg.amplitude.begin() + n);
  float largest = 1e-20f;
  for (int i = 0; i < n; ++i)
    largest = std::max(largest, std::fabs(wdg.amplitude[static_cast<std::size_t>(i)]));
  const bool per_unit = largest < 1e-6f;
  if (per_unit) largest = 1.0f;
  for (int i = 0; i < n; ++i) {
    wdg.amplitude[static_cast<std::size_t>(i)] = largest;
    wdg.currents[static_cast<std::size_t>(i)] = 0.0f;
  }
  // 8. The currents over one period and their sum.
  PmSimCurrentPlot plot;
  plot.largest = largest;
  plot.x.resize(kPmSimPlotPositions);
  plot.curves.assign(static_cast<std::size_t>(n), std::vector<float>(kPmSimPlotPositions, 0.0f));
  float pos = 0.0f;
  for (int k = 0; k < kPmSimPlotPositions; ++k) {
    plot.x[static_cast<std::size_t>(k)] = linear ? pos * 1000.0f : pos * 180.0f / 3.1415927f;
    int done = 0;
    // The shapes take the period in degrees or millimetres, the position in the model's unit.
    float period = mp.move_period;
    calc_wdg_currents_pos(pos, done, linear ? 0 : 1, n, period, mc.shape_phase);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float v = wdg.currents[static_cast<std::size_t>(i)];
      plot.curves[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = v;
      sum += v;
    }
    plot.largest_sum = std::max(plot.largest_sum, std::fabs(sum));
    pos += step;
  }
  // 9. The symmetry note and the factors of the curves.
  plot.y_title = pm_sim_current_title(per_unit, plot.largest_sum, largest);
  for (int i = 0; i < n; ++i) {
    const float factor = pm_sim_curve_factor(i, shape);
    for (float& v : plot.curves[static_cast<std::size_t>(i)]) v *= factor;
  }
  return plot;
}

}  // namespace quelm::calc
