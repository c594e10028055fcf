// The result tables of the Ld-Lq identification over current and angle.
#include "calc/ident/dqgrid/ldlq_result_tables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/induction_range.h"
#include "calc/ident/dqgrid/write_ldlq_fe_losses.h"
#include "calc/pmsim/file_multi_ld_lq.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace {

// The tables are formed in 4-byte reals with these constants.
constexpr float kLdlqTabPi = 3.1415927f;
constexpr float kLdlqTabRootHalf = 0.70710677f;
constexpr float kLdlqTabDegrees = 57.29578f;
constexpr float kLdlqTabNoComponent = 1e-5f;  // |Id|, |Iq| below it print as 0
constexpr float kLdlqTabNoCurrent = 1e-6f;    // a current below it is the zero point
constexpr float kLdlqTabNoTorque = 1e-6f;
constexpr const char* kLdlqTabFrame = "[********************************************************";
constexpr const char* kLdlqTabTab = "\t";

void ldlq_tab_line(int unit, std::string_view text) { io::write_fmt(unit, "(A)", text); }
void ldlq_tab_empty(int unit) { io::write_fmt(unit, "(A)"); }

// A header line of A12 cells, each followed by a tab (longer texts cut to 12 characters).
template <std::size_t N>
void ldlq_tab_header(int unit, const std::string_view (&cells)[N]) {
  std::string text;
  for (std::string_view c : cells) text += io::fmt_string("(A12,A1)", c, kLdlqTabTab);
  ldlq_tab_line(unit, text);
}

// A row of G11.4 cells, each followed by a tab.
template <std::size_t N>
void ldlq_tab_row(int unit, const float (&values)[N]) {
  std::string text;
  for (float v : values) text += io::fmt_string("(G11.4,A1)", v, kLdlqTabTab);
  ldlq_tab_line(unit, text);
}

// The values of one grid point, current step i and angle step j from 0.
struct LdlqTabPoint {
  float current = 0.0f, beta = 0.0f, ld = 0.0f, lq = 0.0f, psi_m = 0.0f;
  float id = 0.0f, iq = 0.0f;
};

LdlqTabPoint ldlq_tab_point(const IdentGrid& g, int i, int j) {
  const std::size_t ci = static_cast<std::size_t>(i), bj = static_cast<std::size_t>(j);
  LdlqTabPoint p;
  p.current = g.currents[ci];
  p.beta = g.angles[bj];
  p.ld = g.ld[ci][bj];
  p.lq = g.lq[ci][bj];
  p.psi_m = g.magnet_flux[ci];
  const float b = p.beta * kLdlqTabPi / 180.0f;
  p.id = p.current * std::sin(b);
  p.iq = p.current * std::cos(b);
  return p;
}

// psi_d, psi_q and the two-axis torque per unit length (without the pole pairs and phases).
float ldlq_tab_psi_d(const LdlqTabPoint& p) { return p.ld * p.id + p.psi_m * kLdlqTabRootHalf; }
float ldlq_tab_psi_q(const LdlqTabPoint& p) { return p.lq * p.iq; }
float ldlq_tab_torque(const LdlqTabPoint& p, float mp) {
  return (p.id * (p.ld - p.lq) * p.iq + p.iq * p.psi_m * kLdlqTabRootHalf) * mp;
}

}  // namespace

void write_ldlq_result_tables(int unit, const LdlqTableInputs& in) {
  if (unit <= 0) return;
  const ProgramState& s = state();
  const MachineParam& mp = *s.base.machine;
  const MultiCtrl& mc = *s.calc.multi_ctrl;
  const IdentGrid& g = *s.calc.ident_grid;
  const int n_c = std::clamp(in.n_c, 0, kMaxGridCurrents);
  const int n_b = std::clamp(in.n_b, 0, kMaxGridAngles);
  const int p = mp.num_pol_pair;
  const float l = mp.arm_length;
  const float m = static_cast<float>(in.windings);
  const float mpp = m * static_cast<float>(p);

  // 1., 2. Heading and the angular frequency of the tables.
  io::write_fmt(unit, "(1X)");
  write_induction_range(unit, in.iterations);
  ldlq_tab_line(unit, kLdlqTabFrame);
  ldlq_tab_line(unit, "Function: Ld-Lq-Identification RMS-values");
  ldlq_tab_empty(unit);
  // The run's own electrical frequency of its speed (p n / 60 turning, 1000 v / period moving),
  // the one its induced voltages were worked out at; 0 standing still.
  const float w_t = static_cast<float>(
      kTwoPiDouble * run_frequency(mc.move_action == 0, mp.speed, p, mp.move_period));
  ldlq_tab_empty(unit);

  // 3., 4. The RMS table.
  const bool exc = in.exc_winding != 0;
  if (exc) {
    const std::string_view names[] = {" Wdg.-Curr ", "Angle Beta ", "     Ld    ", "     Lq    ",
                                      " Voltage Up", "  Psi_d    ", "  Psi_q    ", "  Torque "};
    const std::string_view units[] = {"    [A]    ", "   [Degr]  ", "   [H/mm]  ",
                                      "   [H/mm]  ", "    [V/mm] ", "   [Vs/mm] ",
                                      "   [Vs/mm] ", "   [Nm/mm] "};
    ldlq_tab_header(unit, names);
    ldlq_tab_header(unit, units);
  } else {
    const std::string_view names[] = {" Wdg.-Curr ", "Angle Beta ", "     Ld    ", "     Lq    ",
                                      "  Psi_magn ", "  Psi_d    ", "  Psi_q    ", "  Torque "};
    const std::string_view units[] = {"  [A    ]  ", "   [Degr]  ", "   [H/mm]  ",
                                      "   [H/mm]  ", "  [Vs/mm]  ", "  [Vs/mm]  ",
                                      "  [Vs/mm]  ", "  [Nm/mm]  "};
    ldlq_tab_header(unit, names);
    ldlq_tab_header(unit, units);
  }
  ldlq_tab_empty(unit);
  const float f = exc ? w_t : 1.0f;
  for (int i = 0; i < n_c; ++i) {
    for (int j = 0; j < n_b; ++j) {
      const LdlqTabPoint pt = ldlq_tab_point(g, i, j);
      const float row[] = {pt.current,       pt.beta, pt.ld, pt.lq, f * pt.psi_m * kLdlqTabRootHalf,
                           ldlq_tab_psi_d(pt), ldlq_tab_psi_q(pt), ldlq_tab_torque(pt, mpp)};
      ldlq_tab_row(unit, row);
    }
    ldlq_tab_empty(unit);
  }
  ldlq_tab_empty(unit);

  // 5., 6. The current components.
  {
    const std::string_view names[] = {"Curr Id    ", "Curr Iq    ", "  Psi_d    ", "  Psi_q    ",
                                      "Torque   "};
    const std::string_view units[] = {"    [A]    ", "    [A]    ", "   [Vs/mm] ", "   [Vs/mm] ",
                                      "   [Nm/mm] "};
    ldlq_tab_header(unit, names);
    ldlq_tab_header(unit, units);
    ldlq_tab_empty(unit);
  }
  // Id and Iq of a point with components below the threshold set to 0.
  const auto components = [&](int i, int j) {
    LdlqTabPoint pt = ldlq_tab_point(g, i, j);
    if (std::fabs(pt.id) < kLdlqTabNoComponent) pt.id = 0.0f;
    if (std::fabs(pt.iq) < kLdlqTabNoComponent) pt.iq = 0.0f;
    return pt;
  };
  for (int i = 0; i < n_c; ++i) {
    for (int j = 0; j < n_b; ++j) {
      const LdlqTabPoint pt = components(i, j);
      const float t = std::fabs(pt.current) < kLdlqTabNoCurrent ? 0.0f : ldlq_tab_torque(pt, mpp);
      const float row[] = {pt.id, pt.iq, ldlq_tab_psi_d(pt), ldlq_tab_psi_q(pt), t};
      ldlq_tab_row(unit, row);
    }
    ldlq_tab_empty(unit);
  }

  // 7. The losses per operating point.
  // Losses not held over the grid leave their tables out (the message line says so); the
  // inductance sections after them are results of their own.
  if (in.loss_flag != 0)
    (void)write_ldlq_fe_losses(unit, in.loss_speed, n_c, g.currents, n_b, g.angles);

  // 8. to 10. The FE values against the two-axis model.
  ldlq_tab_line(unit, kLdlqTabFrame);
  ldlq_tab_line(unit, "Quelm-Values:");
  ldlq_tab_empty(unit);
  if (in.windings_shifted != 0) write_standing_rotor_note(unit);
  {
    const std::string_view names[] = {" Wdg.-Curr  ", " Angle Beta ", " Torque FE  ",
                                      " Torque sim ", " Voltage FE ", " Voltage sim",
                                      " Angle Up-U ", " Puls. Torque", " Harm. Order "};
    const std::string_view units[] = {"     [A]    ", "    [Degr]  ", "     [Nm]   ",
                                      "     [Nm]   ", "   [V rms]  ", "   [V rms]  ",
                                      "   [Degree] ", "   [ % ]    ", "            "};
    ldlq_tab_header(unit, names);
    ldlq_tab_header(unit, units);
    ldlq_tab_empty(unit);
  }
  const float w = std::fabs(mc.omega);
  float u = in.noload_voltage;
  for (int i = 0; i < n_c; ++i) {
    for (int j = 0; j < n_b; ++j) {
      const LdlqTabPoint pt = components(i, j);
      const std::size_t ci = static_cast<std::size_t>(i), bj = static_cast<std::size_t>(j);
      const bool zero = std::fabs(pt.current) < kLdlqTabNoCurrent;
      const float t_fe = zero ? 0.0f : g.ldlq_torque[bj][ci];
      float t_sim = ldlq_tab_torque(pt, mpp) * l;
      if (std::fabs(t_sim) < kLdlqTabNoTorque) t_sim = 0.0f;
      if (!zero) u = g.grid_voltage[bj][ci];
      const float u_sim =
          w * l *
          std::sqrt((pt.lq * pt.iq) * (pt.lq * pt.iq) +
                    (pt.ld * pt.id + pt.psi_m * kLdlqTabRootHalf) *
                        (pt.ld * pt.id + pt.psi_m * kLdlqTabRootHalf));
      float angle = (g.grid_psi_phase[bj][ci] - g.phase_noload) * kLdlqTabDegrees;
      if (angle < 0.0f) angle += 360.0f;
      // The ripple against the size of the mean torque (a braking point's mean is negative).
      const float ripple =
          zero || t_fe == 0.0f ? 0.0f : 100.0f * g.grid_ripple[bj][ci] / std::fabs(t_fe);
      const int order = zero ? 0 : g.grid_ripple_order[bj][ci];
      io::write_fmt(unit, "(8(G11.4,A1), I3, A1)", pt.current, kLdlqTabTab, pt.beta,
                    kLdlqTabTab, t_fe, kLdlqTabTab, t_sim, kLdlqTabTab, u * kLdlqTabRootHalf,
                    kLdlqTabTab, u_sim, kLdlqTabTab, angle, kLdlqTabTab, ripple, kLdlqTabTab,
                    order, kLdlqTabTab);
    }
    ldlq_tab_empty(unit);
  }
  ldlq_tab_empty(unit);

  // 11. The formula block.
  for (std::string_view text :
       {"Self-and Mutal-Inductances Laa and Lab", "Laa =     Lho + Lh2 cos(2alpha)",
        "Lab = -0.5Lho + Lh2 cos(2alpha-2pi/m)", "Lac = -0.5Lho + Lh2 cos(2alpha-4pi/m)",
        "Psim = Psimo cos(alpha)", "", "Ld = 1.5 Lho + 1.5Lh2", "Lq = 1.5 Lho - 1.5Lh2",
        "Lho = (Ld + Lq)/3", "Lh2 = (Ld - Lq)/3", ""})
    ldlq_tab_line(unit, text);

  // 12., 13. Lho and Lh2 of the first `lh_rows` currents.
  {
    const std::string_view names[] = {"  Wdg.-Curr ", " Angle Beta ", "     Lho    ",
                                      "     Lh2    ", "   Psi_magn "};
    const std::string_view units[] = {"   [  A]    ", "    [Degr]  ", "    [H/mm]  ",
                                      "    [H/mm]  ", "   [Vs/mm]  "};
    ldlq_tab_header(unit, names);
    ldlq_tab_header(unit, units);
  }
  const int lh_rows = std::clamp(in.lh_rows, 0, kMaxGridCurrents);
  for (int i = 0; i < lh_rows; ++i) {
    for (int j = 0; j < n_b; ++j) {
      const LdlqTabPoint pt = ldlq_tab_point(g, i, j);
      const float row[] = {pt.current, pt.beta, (pt.ld + pt.lq) / 3.0f, (pt.ld - pt.lq) / 3.0f,
                           pt.psi_m};
      ldlq_tab_row(unit, row);
    }
    ldlq_tab_empty(unit);
  }
}

}  // namespace quelm::calc
