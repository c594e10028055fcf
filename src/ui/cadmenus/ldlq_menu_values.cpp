/*
 * Fills the records of two motor dialogs from the identification tables and the machine data, then
 * opens the slot dialog on them. Both preparations begin with `grid_place`, which settles the
 * table position for the later lookups and writes the linear flag and the step count into the
 * shared `MultiCtrl`. Preparing is therefore no pure read: it also changes the macro name table or
 * the history slot. Of the two dialogs, the one for the speed characteristics hands values back to
 * the shared state.
 */
#include "ui/cadmenus/ldlq_menu_values.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/machine_data.h"
#include "ui/templates/fem_slot_param.h"

namespace quelm::ui {

namespace ldlq_menu_values_detail {

constexpr int kGroup = 15;
constexpr float kSmallInductance = 1e-9f;
constexpr float kSmallFlux = 1e-6f;
constexpr int kTextLines = 15;
constexpr int kDefaultSpeed = 3000;

// The first angle step on the d axis (beta 0 or 180 degrees), 1-based; 1 when none is.
int d_axis_step(const calc::IdentGrid& g, int angle_steps) {
  // The count is cut to the size of the table. A count of 0 or less skips the loop and gives step
  // 1.
  const int n = std::min(angle_steps, calc::kMaxGridAngles);
  for (int j = 1; j <= n; ++j) {
    const float b = g.angles[static_cast<std::size_t>(j - 1)];
    // Zero is matched within 1e-6, 180 exactly and with either sign. Angles of -90, -45, 0 give
    // step 3, while -180, -90, 0 give step 1.
    if (std::fabs(b) < 1e-6f || std::fabs(b) == 180.0f) return j;
  }
  return 1;
}

// The comparison is signed, so a negative value is replaced as well. `first` itself is returned
// unchecked and may be zero.
float or_first(float value, float first) { return value < kSmallInductance ? first : value; }

// The operating-point macro, its history slot and the values it starts from without a run.
constexpr int kOpGroup = 11;
constexpr int kOpEntry = 14;
constexpr int kOpHistorySlot = 5;
constexpr const char* kOpHistoryTitle = " OPERATING_POINT_PM_SYN_MOTOR";
constexpr float kOpDefaultVoltage = 200.0f;
constexpr float kOpDefaultTorque = 7.5f;
constexpr int kMaxWindings = 200;

// What both hand-overs do first: the linear flag of the tables from the coordinate system, the
// current-step index at least 1 and the number of current steps set to it. Returns the
// 0-based current step and d-axis angle step.
struct GridPlace {
  std::size_t current = 0, angle = 0;
  bool linear = false;
};

GridPlace grid_place() {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::IdentGrid& g = *state().calc.ident_grid;
  GridPlace p;
  // The unsigned cast turns a negative system number into a huge one, so 0 and 1 alone count as
  // linear.
  p.linear = static_cast<unsigned>(control().coord_system) < 2u;
  mc.linear_flag = p.linear ? 1 : 0;
  const int b = d_axis_step(g, mc.n_beta);
  if (mc.n_cur <= 0) mc.n_cur = 1;
  // The step is cut to the size of the table before it becomes an index. An `n_cur` of 0 becomes 1
  // and gives index 0; one above the limit gives the last row.
  const int k = std::min(mc.n_cur, calc::kMaxGridCurrents);
  mc.nsteps = k;
  p.current = static_cast<std::size_t>(k - 1);
  p.angle = static_cast<std::size_t>(b - 1);
  return p;
}

// The RMS magnet flux of current step k, that of the first step when it is not above 1e-6.
float rms_magnet_flux(const calc::IdentGrid& g, std::size_t k) {
  // Converts an amplitude to RMS: 0.1414 gives 0.1. The absolute value is taken first, so the sign
  // of the flux does not matter.
  const float root2 = std::sqrt(2.0f);
  const float flux = std::fabs(g.magnet_flux[k]) / root2;
  return flux > kSmallFlux ? flux : std::fabs(g.magnet_flux[0]) / root2;
}

}  // namespace ldlq_menu_values_detail

LdLqMenuValues prepare_ldlq_menu_values(int selector) {
  using namespace ldlq_menu_values_detail;
  LdLqMenuValues v;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::IdentGrid& g = *state().calc.ident_grid;
  const MachineParam& m = *state().base.machine;
  const int coord = control().coord_system;
  const GridPlace place = grid_place();
  const bool linear = place.linear;
  const std::size_t ku = place.current, bu = place.angle;
  const float root2 = std::sqrt(2.0f);
  auto& par = v.par;
  par[0] = mc.pm_char_voltage;
  // The Psid-Psiq identification hands its first current over as RMS.
  par[1] = selector == kLdLqTables ? std::fabs(g.currents[ku]) : g.currents[0] / root2;
  par[2] = 0.0f;
  par[3] = mc.pm_char_resistance;
  par[4] = or_first(g.ld[ku][bu], g.ld[0][0]);
  par[5] = or_first(g.lq[ku][bu], g.lq[0][0]);
  par[9] = rms_magnet_flux(g, ku);
  par[10] = m.arm_length;
  par[11] = linear ? m.speed : std::fabs(m.speed);
  par[12] = linear ? m.move_period : static_cast<float>(m.num_pol_pair);
  // Flux divided by inductance gives a current: 0.1 Vs over 0.002 H is 50 A. The test prevents a
  // division by zero, which can arise because `or_first` does not check the first table entry.
  par[13] = par[4] > 0.0f ? par[9] / par[4] : 0.0f;
  par[14] = 1.0f;
  par[15] = static_cast<float>(mc.num_windings);
  par[25] = linear ? 1.0f : 0.0f;
  v.gpar[1] = linear ? 0.0f : m.speed;
  v.gpar[2] = 1.0f;
  v.gpar[3] = 5.0f;
  const int speed = static_cast<int>(std::lround(std::fabs(m.speed)));
  // The speed is rounded before the test, so -1500 gives 1500, while 0.4 rounds to 0 and gives the
  // default of 3000. Linear machines get 0.
  v.ipar[1] = linear ? 0 : (speed > 0 ? speed : kDefaultSpeed);
  v.ipar[9] = kTextLines;
  model::CadParamTable& t = *state().model.cad_params;
  if (!linear) {
    t.name(kGroup, 1) = "PM-Syn1S";
    v.entry = 1;
  } else {
    t.name(kGroup, 2) = "PM-Syn2S";
    v.entry = coord == kCoordRz ? 3 : 2;
  }
  return v;
}

void set_ldlq_menu_values(int selector) {
  using namespace ldlq_menu_values_detail;
  LdLqMenuValues v = prepare_ldlq_menu_values(selector);
  int group = kGroup, entry = v.entry, status = 0, mode = 0;
  fem_slot_param(group, entry, status, mode, v.par, v.gpar, v.ipar);
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.pm_char_voltage = v.par[0];
  // The step count is taken after the dialog, so a change made there counts. It also brings an
  // `n_cur` that was above the table size down to the limit `grid_place` applied.
  mc.n_cur = mc.nsteps;
}

OpPointMenuValues prepare_op_point_menu_values() {
  using namespace ldlq_menu_values_detail;
  OpPointMenuValues v;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::IdentGrid& g = *state().calc.ident_grid;
  const MachineParam& m = *state().base.machine;
  const calc::CalcResultValues& run = *state().calc.result_values;
  const GridPlace place = grid_place();
  const std::size_t ku = place.current, bu = place.angle;
  auto& par = v.par;
  // A stored voltage of exactly 0 is read as no run having taken place; the torque below follows
  // the same rule.
  par[0] = run.load_voltage != 0.0f ? run.load_voltage : kOpDefaultVoltage;
  par[1] = std::fabs(g.currents[ku]);
  par[2] = 0.0f;
  par[3] = mc.pm_char_resistance;
  par[4] = g.ld[ku][bu];
  par[5] = g.lq[ku][bu];
  par[6] = run.torque != 0.0f ? run.torque : kOpDefaultTorque;
  par[9] = rms_magnet_flux(g, ku);
  par[10] = m.arm_length;
  par[11] = m.speed;
  par[12] = static_cast<float>(m.num_pol_pair);
  par[13] = 1.0f;
  par[25] = place.linear ? 1.0f : 0.0f;
  v.ipar[9] = kTextLines;

  model::CadParamTable& t = *state().model.cad_params;
  model::CadParamHistory::Slot& h = state().model.cad_history->slot(kOpHistorySlot);
  h.group = kOpGroup;
  h.entry = kOpEntry;
  // The name comes from the name table and not from a constant, so the history shows whatever the
  // table holds for this macro.
  h.name = t.name(kOpGroup, kOpEntry).view();
  h.text = kOpHistoryTitle;
  control().model_part_idx = kOpHistorySlot;

  // An excited rotor shows its excitation current; the scan's status goes to the dialog.
  std::vector<std::int32_t> keys(kMaxWindings, 0);
  int found = 0, excited = 0, nothing = 0, magnets = 0, regions = 0;
  float exc_current = 0.0f, radius = m.fc_radius;
  // The count goes through a local that the scan can change, and is then stored back as the shared
  // number of windings. The radius is a copy too, but is not stored back.
  int windings = mc.num_windings;
  model::winding_geometry(keys, found, windings, excited, exc_current, nothing, magnets, regions,
                          radius, v.status);
  mc.num_windings = windings;
  // Without an excited winding the slot keeps the zero it was created with.
  if (excited != 0) par[14] = exc_current;
  return v;
}

void set_op_point_menu_values() {
  using namespace ldlq_menu_values_detail;
  OpPointMenuValues v = prepare_op_point_menu_values();
  int group = kOpGroup, entry = kOpEntry, mode = 0;
  fem_slot_param(group, entry, v.status, mode, v.par, v.gpar, v.ipar);
}

}  // namespace quelm::ui
