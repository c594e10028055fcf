#include "calc/pmchar/op_syn_motor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/ldlq_interp.h"
#include "calc/pmchar/op_syn_motor_draw.h"
#include "calc/pmchar/solve_2x2.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_slot_param_block.h"
#include "model/templates/template_history.h"

namespace quelm::calc {

namespace {

constexpr double kOpSynPhases = 3.0;
constexpr double kOpSynZero = 1e-6;          // current or voltage taken as zero
constexpr double kOpSynTolerance = 1e-4;     // relative change and voltage residual
constexpr int kOpSynMinPasses = 29;
constexpr int kOpSynMaxPasses = 9000;
constexpr double kOpSynDamping = 1.2;        // the damping factor is divided by it
constexpr double kOpSynMaxLoadAngle = 85.0;  // degrees: the iteration stops beyond it
constexpr double kOpSynKiloFrom = 8000.0;    // W: powers above it in kW and kVA
constexpr double kOpSynVoltageReached = 0.01;  // relative voltage error of a solution
constexpr std::size_t kOpSynLine = 80;
constexpr std::string_view kOpSynValueRow = "(A18, 1x, A1, F8.2)";
constexpr std::string_view kOpSynCosRow = "(A18, 1x, A1, F8.4)";
constexpr const char* kOpSynTab = "\t";

constexpr std::string_view kOpSynZeroInput = " current or voltage zero";
constexpr std::string_view kOpSynNoSpeed = " speed or pole pairs zero";
constexpr std::string_view kOpSynNoSolution = " No solution for the operating conditions";
constexpr std::string_view kOpSynZeroGrid = "Ld = 0 or Lq = 0";

// The machine model of one pass: induced voltage and the two reactances.
struct OpSynModel {
  double up = 0, xd = 0, xq = 0;
  double ld = 0, lq = 0, psi = 0;  // per millimetre
};

OpSynModel op_syn_model(const OpSynInput& in, double omega, double ld, double lq, double psi) {
  OpSynModel m;
  m.ld = ld;
  m.lq = lq;
  m.psi = psi;
  m.up = omega * std::fabs(psi) * in.length;
  m.xd = omega * (ld * in.length + in.l_end + in.l_ext);
  m.xq = omega * (lq * in.length + in.l_end + in.l_ext);
  return m;
}

// Ld, Lq and the magnet flux of the grid at the current amplitude and the angle (degrees; a
// generator looks the grid up at 180 - beta).
OpSynModel op_syn_grid_model(const OpSynInput& in, const OpSynGrid& grid, double omega,
                             double current, double beta) {
  float ld = 0.0f, lq = 0.0f, psi = 0.0f;
  const double b = in.torque < 0.0 ? kHalfTurnDeg - beta : beta;
  interp_ldlq_table(static_cast<float>(current), static_cast<float>(b), ld, lq, psi,
                    static_cast<float>(in.turns), grid.n_beta);
  return op_syn_model(in, omega, ld, lq, psi);
}

// |(mt - mp) / mp|, the relative change of the torque quantity; a change from 0 counts as
// large (the first pass of a machine without magnet flux).
double op_syn_change(double mt, double mp) {
  if (mp == 0.0) return mt == 0.0 ? 0.0 : HUGE_VAL;
  return std::fabs((mt - mp) / mp);
}

double op_syn_deg(double rad) { return rad * kRadToDeg; }

// Whether every entry of the grid's Ld and Lq tables over the counts is non-zero.
bool op_syn_grid_complete(int nc, int nb) {
  const IdentGrid& g = *state().calc.ident_grid;
  for (int k = 0; k < nc; ++k)
    for (int j = 0; j < nb; ++j) {
      const auto kk = static_cast<std::size_t>(k), jj = static_cast<std::size_t>(j);
      if (g.ld[kk][jj] == 0.0f || g.lq[kk][jj] == 0.0f) return false;
    }
  return true;
}

// The iron and magnet losses of the last PM machine simulation: its second load case when it
// computed more than one, else its first.
double op_syn_fe_losses() {
  const CalcResultValues& v = *state().calc.result_values;
  const std::size_t c = v.load_case_index > 1 ? 1 : 0;
  return static_cast<double>(v.fe_losses_stator[c]) + v.fe_losses_rotor[c] + v.losses_magnet[c];
}

void op_syn_value(int unit, std::string_view label, double value) {
  io::write_fmt(unit, kOpSynValueRow, label, kOpSynTab, static_cast<float>(value));
}

}  // namespace

OpSynInput op_syn_input(const model::TplPar& par) {
  OpSynInput in;
  in.voltage = par[0];
  in.current = par[1];
  in.beta = par[2];
  in.ra = par[3];
  in.ld = par[4];
  in.lq = par[5];
  in.torque = par[6];
  in.l_end = par[7];
  in.l_ext = par[8];
  in.psi = par[9];
  in.length = par[10];
  in.speed = par[11];
  in.pole_pairs = par[12];
  in.turns = par[13];
  in.exc_current = par[14];
  return in;
}

OpSynPoint op_syn_iterate(const OpSynInput& in, const OpSynGrid& grid) {
  OpSynPoint pt;
  const double omega = kPiDouble * in.pole_pairs * in.speed / 30.0;
  const double target = in.torque * omega / (kOpSynPhases * in.pole_pairs);
  const double u2 = in.voltage * in.voltage;
  double id = 0.0;
  double iq = in.torque < 0.0 ? -std::fabs(in.current) : std::fabs(in.current);
  // With the grid the start point takes its model from the grid as well.
  OpSynModel m = grid.use ? op_syn_grid_model(in, grid, omega, std::fabs(in.current), 0.0)
                          : op_syn_model(in, omega, in.ld, in.lq, in.psi);
  double mp = m.up * iq;
  double mt = mp;
  double damping = 1.0, last_change = 1.0;
  double ud = in.ra * id - m.xq * iq;
  double uq = in.ra * iq + m.up + m.xd * id;
  double residual = std::fabs((ud * ud + uq * uq - u2) / u2);
  int j = 1;
  auto torque_quantity = [&](double d, double q) { return (m.xd - m.xq) * q * d + m.up * q; };
  while (((last_change > kOpSynTolerance && residual > kOpSynTolerance) || j <= kOpSynMinPasses) &&
         j <= kOpSynMaxPasses) {
    uq = in.ra * iq + m.up + m.xd * id;
    ud = in.ra * id - m.xq * iq;
    const double f1 = ud * ud + uq * uq - u2;
    const double f2 = m.up * iq + (m.xd - m.xq) * id * iq - target;
    const std::array<double, 4> jac = {2.0 * ud * in.ra + 2.0 * uq * m.xd, (m.xd - m.xq) * iq,
                                       2.0 * uq * in.ra - 2.0 * ud * m.xq,
                                       m.up + (m.xd - m.xq) * id};
    std::array<double, 2> step{};
    if (!solve_2x2(jac, {f1, f2}, step)) {
      pt.singular = true;
      break;
    }
    const double id0 = id, iq0 = iq;
    id = id0 - damping * step[0];
    iq = iq0 - damping * step[1];
    mt = torque_quantity(id, iq);
    double change = op_syn_change(mt, mp);
    if (change > last_change) {
      damping /= kOpSynDamping;
      id = id0 - damping * step[0];
      iq = iq0 - damping * step[1];
      mt = torque_quantity(id, iq);
      change = op_syn_change(mt, mp);
    }
    residual = std::fabs(f1 / u2);
    pt.beta = op_syn_deg(std::atan2(id, iq));
    pt.delta = -op_syn_deg(std::atan2(ud, uq));
    pt.passes = j;
    if (std::fabs(pt.delta) > kOpSynMaxLoadAngle) break;
    pt.cos_phi = std::cos((pt.delta + pt.beta) * kDegToRad);
    if (grid.use) m = op_syn_grid_model(in, grid, omega, std::hypot(id, iq), pt.beta);
    ++j;
    mp = mt;
    last_change = change;
  }
  pt.id = id;
  pt.iq = iq;
  pt.ud = ud;
  pt.uq = uq;
  pt.mt = mt;
  pt.up = m.up;
  pt.omega = omega;
  pt.psi_lm = m.psi * in.length;
  pt.ld_total = m.ld * in.length + in.l_end + in.l_ext;
  pt.lq_total = m.lq * in.length + in.l_end + in.l_ext;
  return pt;
}

OpSynResults op_syn_results(const OpSynInput& in, const OpSynPoint& pt, double fe_losses) {
  OpSynResults r;
  r.torque = pt.mt * kOpSynPhases * in.pole_pairs / pt.omega;
  r.current = std::hypot(pt.id, pt.iq);
  r.voltage = std::hypot(pt.ud, pt.uq);
  r.cu_losses = kOpSynPhases * in.ra * r.current * r.current;
  r.reactive = kOpSynPhases * (pt.id * pt.uq - pt.iq * pt.ud);
  r.fe_losses = fe_losses;
  r.power = kOpSynPhases * (pt.id * pt.ud + pt.iq * pt.uq) + fe_losses;
  r.cos_phi = pt.cos_phi;
  r.speed = in.speed;
  r.beta = pt.beta;
  r.exc_current = in.exc_current;
  const double mech = std::fabs(in.speed * kPiDouble * r.torque / 30.0);
  if (r.torque > 0.0) {
    r.efficiency = 100.0 * mech / (fe_losses + mech + r.cu_losses);
  } else if (r.torque < 0.0) {
    r.efficiency = 100.0 * (mech - fe_losses - r.cu_losses) / mech;
  }
  return r;
}

void write_op_syn_results(int unit, const OpSynResults& r) {
  const bool kilo = std::fabs(r.power) > kOpSynKiloFrom;
  const double s = kilo ? 0.001 : 1.0;
  io::write_fmt(unit, "(A)", blank_pad(std::string("[").append(56, '*'), kOpSynLine));
  io::write_fmt(unit, "(A)",
                blank_pad("** Characteristics of Permanent-Magnet-Motors **", kOpSynLine));
  io::write_fmt(unit, "(A)", "");
  op_syn_value(unit, "Voltage (RMS) [V]:", r.voltage);
  op_syn_value(unit, "Current (RMS) [A]:", r.current);
  op_syn_value(unit, "Torque       [Nm]:", r.torque);
  // The apparent power; without a power factor (the first pass left the iteration) it is the
  // product of the phase values.
  const double apparent = r.cos_phi != 0.0 ? r.power / r.cos_phi
                                           : kOpSynPhases * r.voltage * r.current;
  op_syn_value(unit, kilo ? "Power       [kVA]:" : "Power        [VA]:", apparent * s);
  op_syn_value(unit, kilo ? "Power        [kW]:" : "Power         [W]:", r.power * s);
  op_syn_value(unit, kilo ? "React.Power [kVA]:" : "React.Power  [VA]:", r.reactive * s);
  io::write_fmt(unit, kOpSynCosRow, "cosinus phi:      ", kOpSynTab,
                static_cast<float>(r.cos_phi));
  op_syn_value(unit, "Speed     [1/min]:", r.speed);
  op_syn_value(unit, "Beta      [Degr] :", r.beta);
  if (r.exc_current > 0.0) op_syn_value(unit, "exc. current  [A]:", r.exc_current);
  op_syn_value(unit, "Fe-Losses     [W]:", r.fe_losses);
  op_syn_value(unit, "Cu-Losses     [W]:", r.cu_losses);
  op_syn_value(unit, "Efficiency    [%]:", r.efficiency);
  io::write_fmt(unit, "(A)", "");
}

std::string op_syn_summary(const OpSynResults& r) {
  const std::string line = io::fmt_string(
      "(\"Voltage:\", F7.1, 1X, \"Current\", 1X, F7.1, 4X, \"Q-pow:\", F8.1, 1X, \"cosphi:\", "
      "F6.3, 1X, \"Torque:\", 1X, F8.1)",
      static_cast<float>(r.voltage), static_cast<float>(r.current),
      static_cast<float>(r.reactive), static_cast<float>(r.cos_phi),
      static_cast<float>(r.torque));
  return blank_pad(first_chars(line, kOpSynLine), kOpSynLine);
}

void op_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr,
                  std::string& message) {
  ProgramState& s = state();
  ControlState& c = control();
  const bool batch = c.batch_mode != 0;
  ierr = 0;
  const auto fail = [&](std::string_view text) {
    message = blank_pad(text, kOpSynLine);
    ierr = 1;
    if (!batch) write_mess(text.substr(1));
  };
  const OpSynInput in = op_syn_input(par);
  if (std::fabs(in.current) < kOpSynZero || in.voltage < kOpSynZero) return fail(kOpSynZeroInput);
  // Without speed or pole pairs there is no frequency: the torque cannot be formed.
  if (std::fabs(in.speed) < kOpSynZero || in.pole_pairs < 1.0) return fail(kOpSynNoSpeed);

  MachineParam& mp = *s.base.machine;
  mp.arm_length = static_cast<float>(in.length);
  mp.speed = static_cast<float>(in.speed);

  // The result file: the open one, or one of this call's own, closed on every way out.
  io::FileUnits& units = *s.io.file_units;
  bool opened_here = false;
  if (units.result_unit <= 0) {
    int unit = -1, flag = 0;
    std::string comment;
    open_file_data_di(unit, flag, comment, 0, "BCH", kOpSynTitle);
    if (flag == 0 && unit > 0) {
      units.result_unit = unit;
      opened_here = true;
    }
  }
  const int unit = units.result_unit;
  struct CloseOwnFile {
    io::FileUnits& units;
    bool own;
    ~CloseOwnFile() {
      if (own && units.result_unit > 0) io::file_close_keep(units.result_unit);
    }
  } close_own{units, opened_here};

  c.model_part_idx = kOpSynSlot;
  model::save_cad_param_history(kOpSynGroup, kOpSynEntry, par, gpar, ipar);
  ipar[0] = 1;
  if (unit > 0) {
    io::write_fmt(unit, "(A)", "");
    model::write_cad_slot_param_data(unit, kOpSynSlot);
    io::write_fmt(unit, "(A)", "");
  }

  // The grid: used unless the mask's values are fixed or it holds a single angle (or no
  // current). A grid with a zero inductance is passed over for this call (the stored
  // identification stays).
  const MultiCtrl& mc = *s.calc.multi_ctrl;
  const int nb = std::min(mc.n_beta, kMaxGridAngles);
  const int nc = std::min(mc.n_cur, kMaxGridCurrents);
  OpSynGrid grid;
  if (mc.ldlq_fixed_flag == 0 && nb >= 2 && nc >= 1) {
    grid.use = op_syn_grid_complete(nc, nb);
    grid.n_beta = nb;
    if (!grid.use) {
      if (!batch) write_mess(kOpSynZeroGrid);
    } else if (!batch) {
      draw_op_syn_grid(in.turns);
    }
  }
  write_protocol_line(blank_pad("cal_i_beta", kOpSynLine));

  const OpSynPoint pt = op_syn_iterate(in, grid);
  const OpSynResults r = op_syn_results(in, pt, op_syn_fe_losses());
  // The torque within a factor 1.5 of the target, and the terminal voltage reached: a
  // voltage out of reach leaves the torque met at another voltage.
  const double t0 = std::fabs(in.torque);
  if (pt.singular || !std::isfinite(r.torque) || std::fabs(r.torque) > 1.5 * t0 ||
      std::fabs(r.torque) < 0.5 * t0 ||
      !(std::fabs(r.voltage - in.voltage) <= kOpSynVoltageReached * in.voltage))
    return fail(kOpSynNoSolution);

  if (unit > 0) write_op_syn_results(unit, r);
  write_mess_at(24, 1, -static_cast<int>(kOpSynLine), " ");
  write_mess_at(24, 1, 5, op_syn_summary(r));

  OpSynDrawValues d;
  d.ud = pt.ud;
  d.uq = pt.uq;
  d.id = pt.id;
  d.iq = pt.iq;
  d.current = in.current;
  d.up = pt.up;
  d.speed = in.speed;
  d.torque = r.torque;
  d.power_kw = r.power / 1000.0;
  d.cos_phi = r.cos_phi;
  d.beta = r.beta;
  d.ld_total = pt.ld_total;
  d.lq_total = pt.lq_total;
  d.psi_lm = pt.psi_lm;
  d.l_end = in.l_end;
  d.turns = in.turns;
  d.cu_losses = r.cu_losses;
  d.l_ext = in.l_ext;
  d.length = in.length;
  d.ra = in.ra;
  d.delta = pt.delta;
  d.phases = kOpSynPhases;
  d.omega = pt.omega;
  draw_op_syn_motor(d);
}

}  // namespace quelm::calc
