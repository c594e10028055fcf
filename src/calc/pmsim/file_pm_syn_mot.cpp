/*
 * Turns the per-point columns of a speed characteristic into text on one output unit, with tabs
 * between the columns. The parameter block comes first, and without a usable speed range nothing
 * follows it. The identification grid is then read from the program state and scaled by the
 * relative turns. Next, each point is cleaned of tiny values in the caller's own columns and
 * expanded into a row of derived quantities. Three tables print these rows, resampled for a
 * rotating machine, while the fourth goes back to the columns themselves. The angular frequency of
 * the last expanded point is the return value.
 */
#include "calc/pmsim/file_pm_syn_mot.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>
#include <algorithm>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/machine_data.h"

namespace quelm::calc {

namespace {

// The 4-byte constants of the section.
constexpr float kPmFilePi = 3.1415927f;
constexpr float kPmFileTwoPi = 6.2831855f;
constexpr float kPmFileRoot2 = 1.4142135f;
constexpr char kPmFileTab[] = "\t";

constexpr const char* kPmFileLabels[16] = {
    " Voltage (operat. limit) (RMS)     [V]  ", " Current (operat. limit) (RMS)  I  [A]  ",
    " Angle I VS Up (speed = 0)       [Deg]  ", " Resistance stator winding  Ra   [Ohm]  ",
    " Inductance(I,Angle I-Up)   Ld  [H/mm]  ", " Inductance(I,Angle I-Up)   Lq  [H/mm]  ",
    " Power (operating limit)    P     [kW]  ", " Stator ewdg inductance     Le     [H]  ",
    " Stator external inductance Lex    [H]  ", " Magn. flux (RMS)(I,Angle I-Up)[Vs/mm]  ",
    " Effect. armature length    lm    [mm]  ", " Power cut-off speed NC   [1/min, m/s]  ",
    " Number of Pole pairs       p  (>= 1)   ", " Max. current (RMS): = psi_m/Ld    [A]  ",
    " Rel. number wdg turns(wdg.1) N   [pu]  ", " Number of Phases           m  (>= 2)   ",
};
// Labels 5 to 10 of the whole-machine set.
constexpr const char* kPmFileMachineLabels[6] = {
    " Inductance Ld                   [H] =  ", " Inductance Lq (In)              [H] =  ",
    "                                        ", "                                        ",
    " Stator end-winding inductance  [H]  =  ", " Wdg. Load PM flux (RMS)        [Vs] =  ",
};

// One resampled or listed row of the three speed tables.
struct PmFileRow {
  // Power is in kW and the angles are in degrees; lambda is kept with its sign already turned, and
  // current is the magnitude of id and iq.
  float speed, id, iq, torque, power, beta, cos_phi, u, u_t, lambda, ud, uq, current;
};

}  // namespace

float pm_char_file_speed_step(float last_speed) {
  // The thresholds are tested from the top down, so the first match decides: 1500 gives 100. The
  // order must stay descending, or the smaller thresholds would catch the high speeds.
  if (last_speed >= 2000.0f) return 200.0f;
  if (last_speed >= 1000.0f) return 100.0f;
  if (last_speed >= 500.0f) return 50.0f;
  if (last_speed >= 250.0f) return 25.0f;
  if (last_speed >= 100.0f) return 10.0f;
  if (last_speed >= 50.0f) return 5.0f;
  return 2.5f;
}

float file_pm_syn_mot(int unit, const std::array<float, 16>& par,
                      const std::array<float, 3>& range, const PmCharFileColumns& cols,
                      int linear, std::string_view title, int label_set, float torque_factor,
                      float pole_pairs, float l_ex, float phases, int n) {
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const IdentGrid& g = *state().calc.ident_grid;
  const MachineParam& mp = *state().base.machine;
  // Stays 0 when the speed range is missing or there are no points.
  float last_omega = 0.0f;
  // Unit 0 drops just the two title lines; the parameters and tables are still written to it.
  if (unit != 0) {
    io::write_fmt(unit, "(A)", std::string("[").append(63, '*').append(16, ' '));
    io::write_fmt(unit, "(A)", blank_pad(title, 80));
  }
  io::write_fmt(unit, "(1X)");
  for (int k = 1; k <= 16; ++k) {
    // Label 7 has to be skipped before the value is written: the whole-machine set has a blank
    // text there. Label 8 is blank too, but its value is still printed.
    if (label_set == 1 && k == 7) continue;
    std::string label = kPmFileLabels[k - 1];
    if (label_set == 1 && k >= 5 && k <= 10) label = kPmFileMachineLabels[k - 5];
    io::write_fmt(unit, "( A40, A1, G14.4 )", label, kPmFileTab,
                  par[static_cast<std::size_t>(k - 1)]);
  }
  // Written as a negated condition so that a NaN in the range also ends the section here. It also
  // keeps the division by the number of steps away from zero.
  if (!(std::fabs(range[2]) > 0.0f && range[1] > 0.0f)) return last_omega;
  io::write_fmt(unit, "(1X)");
  io::write_fmt(unit, "( A40, A1, G12.4)", " Min. speed              [1/min]   =    ", kPmFileTab,
                range[0]);
  io::write_fmt(unit, "( A40, A1, G12.4)", " Max. speed              [1/min]   =    ", kPmFileTab,
                range[1]);
  io::write_fmt(unit, "( A40, A1, G14.4 )", " Number of steps                   =    ", kPmFileTab,
                range[2]);
  const auto pt = [](int k) { return static_cast<std::size_t>(k - 1); };
  float h = 0.0f;
  if (linear != 0)
    h = range[1] / range[2];
  else
    h = pm_char_file_speed_step(n > 0 ? cols.speed[pt(n)] : 0.0f);

  const std::string stars = std::string("[[").append(62, '*').append(16, ' ');
  // The counts are cut to the size of the grid tables, since they index the arrays directly below.
  const int nb = std::min(mc.n_beta, kMaxGridAngles);
  const int nc = std::min(mc.n_cur, kMaxGridCurrents);
  if (nb > 1) {
    const bool exc = model::machine_data().rotor_exc.winding_flag != 0;
    const float turns = par[14];
    float k = 1.0f;
    // With rotor excitation the flux column is shown as a voltage, so k is the electrical angular
    // frequency: 1500 1/min with 2 pole pairs gives 314.16. Without excitation k stays 1 and the
    // column remains a flux.
    if (exc)
      k = mc.linear_flag == 1 ? mp.speed * static_cast<float>(mp.num_pol_pair)
                              : kPmFileTwoPi * mp.speed * static_cast<float>(mp.num_pol_pair) /
                                    60.0f;
    io::write_fmt(unit, "(A)", stars);
    io::write_fmt(unit, "(6(A11,A1))", "Wdg.-Curr  ", kPmFileTab, "Angle Beta ", kPmFileTab,
                  "Ld   ", kPmFileTab, "Lq    ", kPmFileTab, exc ? "Voltage Up " : "  Psi_magn ",
                  kPmFileTab, "Torque/Forc", kPmFileTab);
    io::write_fmt(unit, "(6(A11,A1))", " [A rms] ", kPmFileTab, " [Degr]", kPmFileTab, "[H/mm]",
                  kPmFileTab, "[H/mm]", kPmFileTab, exc ? "[V/mm rms]" : "[Vs/mm rms]",
                  kPmFileTab, "[Nm/mm]  ", kPmFileTab);
    io::write_fmt(unit, "(A)");
    for (int i = 1; i <= nc; ++i) {
      const float cur = g.currents[pt(i)];
      const float psi = g.magnet_flux[pt(i)];
      for (int j = 1; j <= nb; ++j) {
        const float beta = g.angles[pt(j)];
        const float th = beta * kPmFilePi / 180.0f;
        const float ld = g.ld[pt(i)][pt(j)], lq = g.lq[pt(i)][pt(j)];
        // Flux grows with the turns and inductance with their square, hence one factor in the
        // magnet term and two in the reluctance term. At beta 0 the sine removes the second term;
        // at 90 degrees the shared cosine brings both to zero but for rounding.
        const float t = (cur * std::cos(th) * psi * turns / kPmFileRoot2 +
                         cur * std::sin(th) * (ld - lq) * turns * turns * cur * std::cos(th)) *
                        torque_factor;
        io::write_fmt(unit, "(G11.4,A1,G11.4,A1,G11.4,A1,G11.4,A1,G11.4,A1,G11.4)", cur,
                      kPmFileTab, beta, kPmFileTab, ld * turns * turns, kPmFileTab,
                      lq * turns * turns, kPmFileTab, k * psi * turns / kPmFileRoot2,
                      kPmFileTab, t);
      }
      io::write_fmt(unit, "(A)");
    }
  }
  io::write_fmt(unit, "(A)", stars);
  io::write_fmt(unit, "(A)", "*** Current and Voltage belongs to windings *** ");
  io::write_fmt(unit, "(1X)");

  // The point quantities.
  std::vector<PmFileRow> rows(static_cast<std::size_t>(std::max(n, 0)));
  // Writes through the spans, so the caller sees the zeroed values as well. A NaN fails the
  // comparison and is kept.
  const auto zero_small = [](float& v) {
    if (std::fabs(v) < 0.001f) v = 0.0f;
  };
  for (int k = 1; k <= n; ++k) {
    const std::size_t i = pt(k);
    zero_small(cols.id[i]);
    zero_small(cols.iq[i]);
    zero_small(cols.torque[i]);
    zero_small(cols.ud[i]);
    zero_small(cols.uq[i]);
    const float id = cols.id[i], iq = cols.iq[i], ud = cols.ud[i], uq = cols.uq[i];
    // Mechanical speed to electrical angular frequency: 3000 1/min with 2 pole pairs gives 628.3
    // rad/s.
    const float omega = cols.speed[i] * kPmFilePi * pole_pairs / 30.0f;
    // Angle of the voltage measured from the q axis. For ud = -100 and uq = 100 it is -45, which
    // the row stores as 45. The separate test for zero when storing avoids a printed negative
    // zero.
    float lambda = std::atan2(ud, uq) * 180.0f / kPmFilePi;
    if (std::fabs(lambda) < 0.001f) lambda = 0.0f;
    const float active = id * ud + iq * uq;
    const float reactive = id * uq - ud * iq;
    PmFileRow& r = rows[i];
    r.speed = cols.speed[i];
    r.id = id;
    r.iq = iq;
    r.torque = cols.torque[i];
    r.power = phases * active / 1000.0f;
    r.beta = cols.angle[i];
    // Active over apparent power: id 0, iq 10, ud -50, uq 100 give 1000 active and 500 reactive,
    // so 0.894. At standstill or without active power the value is set to 1, which also avoids
    // 0/0.
    r.cos_phi =
        omega > 0.0f && active != 0.0f ? active / std::sqrt(reactive * reactive + active * active)
                                       : 1.0f;
    r.u = std::sqrt(ud * ud + uq * uq);
    // Takes the drop across l_ex out of both components, with the cross-coupled signs of the d/q
    // equations: at omega 100, l_ex 0.01 and iq 10, ud rises by 10 V. With l_ex 0 the result
    // equals u.
    const float utd = ud + omega * l_ex * iq, utq = uq - omega * l_ex * id;
    r.u_t = std::sqrt(utd * utd + utq * utq);
    r.lambda = lambda == 0.0f ? 0.0f : -lambda;
    r.ud = ud;
    r.uq = uq;
    r.current = std::sqrt(id * id + iq * iq);
    last_omega = omega;
  }
  // The rows of a table: every point of a linear machine; point 1 and the resampled speeds of
  // a rotating one.
  std::vector<PmFileRow> table;
  // The test on n also protects the access to the first row in the other branch.
  if (linear != 0 || n < 1) {
    table = rows;
  } else {
    table.push_back(rows[0]);
    const float s_n = rows[pt(n)].speed;
    for (int step = 1;; ++step) {
      const float s = h * static_cast<float>(step);
      // A last speed of 1030 gives a step of 100 and rows at 100 to 1000; 1100 exceeds the limit
      // of 1050.6 and ends the loop. A speed between the last point and the limit finds no
      // interval and adds no row. The test on h prevents an endless loop.
      if (!(s <= 1.02f * s_n) || h <= 0.0f) break;
      for (int k = 2; k <= n; ++k) {
        const PmFileRow& a = rows[pt(k - 1)];
        const PmFileRow& b = rows[pt(k)];
        // The interval is open below and closed above, so a speed that falls on a point is taken
        // from the interval ending there, and two points of equal speed are passed over without
        // dividing by zero. Between 900 and 1100, speed 1000 gives f = 0.5, so id values of -10
        // and -30 become -20.
        if (!(a.speed < s && s <= b.speed)) continue;
        const float f = (s - a.speed) / (b.speed - a.speed);
        const auto lin = [f](float x, float y) { return x + f * (y - x); };
        PmFileRow r{};
        r.speed = s;
        r.id = lin(a.id, b.id);
        r.iq = lin(a.iq, b.iq);
        r.torque = lin(a.torque, b.torque);
        r.power = lin(a.power, b.power);
        r.beta = lin(a.beta, b.beta);
        r.cos_phi = lin(a.cos_phi, b.cos_phi);
        r.u = lin(a.u, b.u);
        r.u_t = lin(a.u_t, b.u_t);
        r.ud = lin(a.ud, b.ud);
        r.uq = lin(a.uq, b.uq);
        // Angle and current are recomputed from the interpolated components, because an angle can
        // jump between points. The voltage u is interpolated by itself and may differ from the
        // components: (0, 100) and (-100, 0) give u = 100 midway, but components of length 70.7.
        float lambda = std::atan2(r.ud, r.uq) * 180.0f / kPmFilePi;
        if (std::fabs(lambda) < 0.001f) lambda = 0.0f;
        r.lambda = lambda == 0.0f ? 0.0f : -lambda;
        r.current = std::sqrt(r.id * r.id + r.iq * r.iq);
        table.push_back(r);
        break;
      }
    }
  }
  const char* sp14 = linear != 0 ? "Speed [m/s]" : "Speed [1/min]";
  io::write_fmt(unit, "( 5(A14,A1) )", sp14, kPmFileTab, "Current Id [A]", kPmFileTab,
                "Current Iq [A]", kPmFileTab, linear != 0 ? "Force [N]" : "Torque [Nm]",
                kPmFileTab, "Power [kW]", kPmFileTab);
  for (const PmFileRow& r : table)
    io::write_fmt(unit, "(5(G12.4,A1))", r.speed, kPmFileTab, r.id, kPmFileTab, r.iq, kPmFileTab,
                  r.torque, kPmFileTab, r.power, kPmFileTab);
  const char* sp12 = linear != 0 ? "Speed[m/s]" : "Speed[1/min]";
  io::write_fmt(unit, "(1X)");
  io::write_fmt(unit, "( 5(A12,A1) )", sp12, kPmFileTab, "Beta [Degr]", kPmFileTab, "cos_phi",
                kPmFileTab, linear != 0 ? "Voltage_T[V]" : "Voltage[V]", kPmFileTab,
                "Voltage_M[V]", kPmFileTab);
  for (const PmFileRow& r : table)
    io::write_fmt(unit, "(5(G12.4,A1))", r.speed, kPmFileTab, r.beta, kPmFileTab, r.cos_phi,
                  kPmFileTab, r.u, kPmFileTab, r.u_t, kPmFileTab);
  io::write_fmt(unit, "(1X)");
  io::write_fmt(unit, "( 5(A12,A1) )", sp12, kPmFileTab, "L-Angle [Degr]", kPmFileTab, "Ud [V]",
                kPmFileTab, "Uq [V]", kPmFileTab, "I [A]", kPmFileTab);
  for (const PmFileRow& r : table)
    io::write_fmt(unit, "(5(G12.4,A1))", r.speed, kPmFileTab, r.lambda, kPmFileTab, r.ud,
                  kPmFileTab, r.uq, kPmFileTab, r.current, kPmFileTab);
  io::write_fmt(unit, "(1X)");
  io::write_fmt(unit, "( 4(A12,A1) )", sp12, kPmFileTab, "Ld [H/mm]", kPmFileTab, "Lq [H/mm]",
                kPmFileTab, "psim [Vs/mm]", kPmFileTab);
  for (int k = 1; k <= n; ++k) {
    const std::size_t i = pt(k);
    // The comparison is exact and ignores psi: a change of the flux alone adds no line. Ten points
    // with constant ld and lq give two lines, the first and the last. The test k > 1 guards the
    // access to the previous point.
    const bool changed =
        k > 1 && (cols.ld[i] != cols.ld[i - 1] || cols.lq[i] != cols.lq[i - 1]);
    if (k == 1 || k == n || changed)
      io::write_fmt(unit, "(4(G12.4,A1))", cols.speed[i], kPmFileTab, cols.ld[i], kPmFileTab,
                    cols.lq[i], kPmFileTab, cols.psi[i], kPmFileTab);
  }
  return last_omega;
}

}  // namespace quelm::calc
