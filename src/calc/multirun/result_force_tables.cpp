// The force and torque tables of the result file: per step and current step the peak current,
// both force components, the torque from the flux-linkage balance (sum of i dpsi/dx over the
// windings) and the torque from the field, then the Fourier tables of torque, flux-linkage
// torque and both forces.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "calc/fourier/sampled_fourier.h"
#include "calc/multirun/curve_cut.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/fourier_sections.h"
#include "calc/multirun/result_file_parts.h"
#include "io/units/fortran_io.h"

namespace quelm::calc::result_file {

namespace {

constexpr const char* kShort = "(A6,A1,A8,3X,A1,A9,A1,A9,A1,A9)";
constexpr const char* kLong = "(A6,A1,A8,3X,A1,A9,A1,A9,A1,A9,A1,A9,A1,A9)";

// Room for the series of one curve: c[0] takes the mean and c[k] the amplitude of order k, hence
// one element more than in a and b, where order k sits at k - 1.
struct Coefficients {
  std::array<float, kFourCoeffOrders> a{}, b{};
  std::array<float, kFourCoeffOrders + 1> c{}, v{};
  // step_table uses one object for the torque, the flux-linkage torque and both forces in turn;
  // clearing it in between keeps high orders of one curve from remaining when the next is analysed
  // with fewer.
  void clear() {
    a.fill(0.0f);
    b.fill(0.0f);
    c.fill(0.0f);
  }
};

// Writes the title and unit lines above the rows of step_table. The wording follows the mode, the
// excitation kind and the axisymmetric flag, so a changed column has to be followed through each
// branch here and through both row formats of step_table.
void headings(const Layout& l) {
  const int u = l.unit;
  const bool current_kind = l.run.exc_kind == 1 || l.run.exc_kind == 3;
  const char* amp_unit = l.run.calc_mode == 3 || l.run.calc_mode == 4 ? " [A]" : " [A]   ";
  const std::string& F = l.force_label;
  const std::string& T = l.torque_label;
  if (l.mode != 0) {
    if (current_kind && l.axisym) {
      io::write_fmt(u, kShort, "      ", kTab, "Displ.", kTab, "Current_wdg", kTab, "Force_R", kTab,
                    "Force_Z");
      io::write_fmt(u, kShort, "     ", kTab, " DEGREE ", kTab, amp_unit, kTab, " [N]   ", kTab,
                    " [N]   ");
    } else if (current_kind) {
      io::write_fmt(u, kLong, "F-Path", kTab, "Displ.", kTab, "Magnet_1 ", kTab, "Force_X", kTab,
                    "Force_Y", kTab, "F-idpsi", kTab, "   ");
      io::write_fmt(u, kLong, "     ", kTab, " DEGREE ", kTab, " [A]  ", kTab, F, kTab, F, kTab, T,
                    kTab, T);
    } else {
      io::write_fmt(u, kLong, "      ", kTab, "Displ.", kTab, "Magnet_1 ", kTab, "Force_X", kTab,
                    "Force_Y", kTab, "F-idpsi", kTab, "    ");
      io::write_fmt(u, kLong, "     ", kTab, " DEGREE ", kTab, "  [T]  ", kTab, F, kTab, F, kTab, T,
                    kTab, T);
    }
    return;
  }
  if (current_kind) {
    io::write_fmt(u, kLong, "F-Path", kTab, "Angle", kTab, "Current_wdg", kTab,
                  l.axisym ? "Force_R" : "Force_X", kTab, l.axisym ? "Force_Z" : "Force_Y", kTab,
                  "T-idpsi", kTab, l.axisym ? "Torque" : "Torque  ");
    io::write_fmt(u, kLong, "      ", kTab, "DEGREE", kTab,
                  l.run.calc_mode == 3 || l.run.calc_mode == 4 ? "[A]" : " [A]   ", kTab, F, kTab,
                  F, kTab, T, kTab, T);
  } else {
    io::write_fmt(u, kLong, "F-Path", kTab, "Displ.", kTab, "Magnet_1 ", kTab, "Force_X", kTab,
                  "Force_Y", kTab, "T-idpsi", kTab, "Torque  ");
  }
}

// The flux-linkage torque of every position of step s, beta step b (0 with 5 positions or
// fewer, or without current).
std::vector<float> idpsi_torque(const Layout& l, int s, int b) {
  const int p = l.positions;
  // One element more than positions, so that ti[k] belongs to position k and ti[0] stays unused.
  std::vector<float> ti(static_cast<std::size_t>(p) + 1, 0.0f);  // from 1
  // The peak must have been raised beforehand, as flux_voltage_tables does while it reads the
  // currents; with a peak of 0 the function returns zeros without reading the flux.
  if (!(l.peak > 0.0f) || p <= 5) return ti;
  const RunGrid& psi = l.res.flux_grid;
  // Only the windings are summed, not the further observed entries. The three-point slope needs a
  // neighbour on both sides, so this loop fills positions 2 to p - 1 and leaves the two ends to
  // the lines after it.
  for (int w = 1; w <= l.windings; ++w)
    for (int k = 2; k <= p - 1; ++k)
      ti[static_cast<std::size_t>(k)] += l.res.curr_grid.at(k, w, s, b) *
          static_cast<float>(calc_curr_slope(l.x(k - 1), l.x(k), l.x(k + 1), psi.at(k - 1, w, s, b),
                                             psi.at(k, w, s, b), psi.at(k + 1, w, s, b), l.x(k)));
  auto at = [&](int k) { return ti[static_cast<std::size_t>(k)]; };
  // The first position lies on the straight line through positions 2 and 3: with x = 0, 1, 2 and
  // torques 4 and 5 at positions 2 and 3 it becomes 4 - 1 * 1 / 1 = 3. Positions 2 and 3 need
  // different coordinates, as their distance is the divisor.
  ti[1] = at(2) - (at(3) - at(2)) * (l.x(2) - l.x(1)) / (l.x(3) - l.x(2));
  // The last position continues the line through the two before it in the same way.
  ti[static_cast<std::size_t>(p)] =
      at(p - 1) + (l.x(p) - l.x(p - 1)) * (at(p - 1) - at(p - 2)) / (l.x(p - 1) - l.x(p - 2));
  return ti;
}

void table(const Layout& l, int unit, const Coefficients& f, int n, const char* label,
           int order_factor) {
  // Torque and force have no voltage series, so the voltage column is handed over as zeros.
  std::array<float, kFourCoeffOrders + 1> v{};
  file_multi_four_max2(unit, f.c, v, n, std::string(80, ' '), 0.0f, l.run.arm_length, label, f.a,
                       f.b, order_factor);
}

// A window below half the movement period that spans whole periods of the machine's torque
// (360 / L degrees, L the slot-pole count: one cogging period, or several): the positions up to
// the end of the first of them (`count`, at least 3), and the order of a revolution of the
// first order of their series, L; 0 for any other window.
int torque_period_window(const Layout& l, std::span<const float> d, int p, int& count) {
  count = 0;
  const int L = l.slot_pole_count;
  if (l.mode != 0 || L < 1 || p < 3) return 0;
  const float period = 360.0f / static_cast<float>(L);
  const float span = d[static_cast<std::size_t>(p - 1)] - d[0];
  // The tolerance is a thousandth of the mean step: wide enough for float rounding of the angles,
  // too narrow to take a neighbouring position for the end of a period.
  const float near = 1e-3f * span / static_cast<float>(p - 1);
  const long periods = std::lround(span / period);
  if (periods < 1 || std::fabs(span - static_cast<float>(periods) * period) > near) return 0;
  // The search starts at index 2, so a window that is found has at least three positions. For a
  // span of exactly one period the last position matches and count equals p.
  for (int k = 2; k < p; ++k)
    if (std::fabs(d[static_cast<std::size_t>(k)] - d[0] - period) <= near) {
      count = k + 1;
      return L;
    }
  return 0;
}

void step_table(Layout& l, int fourier_forces, int b, int s, const std::vector<float>& ti,
                bool full_period) {
  const int u = l.unit;
  const int p = l.positions;
  // The largest current magnitude of the step over the observed entries and positions. The same
  // value stands in each row of the table, and a value of 0 later skips the analysis of the
  // flux-linkage torque.
  float cs = 0.0f;
  for (int w = 1; w <= l.observed; ++w)
    for (int k = 1; k <= p; ++k) cs = std::max(cs, std::fabs(l.i1(k, w, s)));
  separator(u);
  io::write_fmt(u, "(A)", l.mode == 0 ? "Torque-Force" : "Linear Force");
  headings(l);
  for (int k = 1; k <= p; ++k) {
    const float f1 = l.res.force1_grid.at(k, 1, s, b), f2 = l.res.force2_grid.at(k, 1, s, b);
    // Coordinate system 2 adds the two torque columns to the row; in mode 1 the field torque is
    // written as 0.
    if (l.run.coord_system == 2) {
      io::write_fmt(u, indexed(k, ",A1,F10.3,A1,G11.4,A1,G11.4,A1,G11.4,A1,G11.4,A1,G12.5)"), k,
                    kTab, l.displacement(k, true), kTab, cs, kTab, f1, kTab, f2, kTab,
                    ti[static_cast<std::size_t>(k)], kTab,
                    l.mode == 1 ? 0.0f : l.res.pos_torque.at(k, 1, s, b));
    } else {
      io::write_fmt(u, indexed(k, ",A1,F10.3,A1,G11.4,A1,G11.4,A1,G11.4)"), k, kTab,
                    l.displacement(k, true), kTab, cs, kTab, f1, kTab, f2);
    }
  }
  if (p < 2) return;
  // The curves, extended over the mirrored half when they cover less than 0.8 of the period.
  std::vector<float> d(2 * static_cast<std::size_t>(p)), tq(d.size()), tiw(d.size()),
      f1(d.size()), f2(d.size());
  for (int k = 1; k <= p; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    d[i] = l.four_x(k);
    tq[i] = l.res.pos_torque.at(k, 1, s, b);
    tiw[i] = ti[static_cast<std::size_t>(k)];
    f1[i] = l.res.force1_grid.at(k, 1, s, b);
    f2[i] = l.res.force2_grid.at(k, 1, s, b);
  }
  // The torque of a window of whole torque periods is analysed over the first of them as it
  // stands (a period of its own, not the half of one to be mirrored).
  int in_period = 0;
  // The window is looked for only when the positions cover less than half the movement period;
  // otherwise the analysis over the movement period applies.
  const int torque_orders = full_period ? 0 : torque_period_window(l, d, p, in_period);
  // Copies of the first torque period. They are empty when no window was found, and are then not
  // read.
  const std::vector<float> dt(d.begin(), d.begin() + in_period),
      tqt(tq.begin(), tq.begin() + in_period), tit(tiw.begin(), tiw.begin() + in_period);
  int m = p;
  // Five positions at 0, 10, 20, 30, 40 with a period of 100 grow to nine, up to 80. Both torques
  // are mirrored about the last position (the value at 50 is that at 30), while the forces repeat
  // (the value at 50 is that at 10). The new abscissas continue the old ones without a gap when
  // the first position lies at 0.
  if (d[static_cast<std::size_t>(p - 1)] < 0.8f * l.period) {
    for (int j = 1; j <= p - 1; ++j) {
      const std::size_t at = static_cast<std::size_t>(p + j - 1);
      d[at] = d[static_cast<std::size_t>(p - 1)] + d[static_cast<std::size_t>(j)];
      tq[at] = tq[static_cast<std::size_t>(p - j - 1)];
      tiw[at] = tiw[static_cast<std::size_t>(p - j - 1)];
      f1[at] = f1[static_cast<std::size_t>(j)];
      f2[at] = f2[static_cast<std::size_t>(j)];
    }
    m = 2 * p - 1;
  }
  const int all = m;
  const int n0 = four_order_count(m);
  Coefficients f;
  float mean = 0.0f;
  int order_factor = 1;
  int m_force = all;
  const bool beyond = d[static_cast<std::size_t>(all - 1)] > l.period;
  if (l.mode == 0) {
    const float last = d[static_cast<std::size_t>(all - 1)];
    // With 4 pole pairs, a period of 90 degrees and curves up to 180, q is 2 and the order factor
    // 4 / 2 = 2: the first order of the series runs twice in a revolution. Fewer pole pairs than
    // periods give a factor of 1. The number of periods also goes back to the run.
    const int q = beyond && l.period > 0.0f ? std::max(static_cast<int>(std::lround(last / l.period)), 1) : 1;
    l.run.n_periods = q;
    order_factor = l.run.pole_pairs >= q
                       ? static_cast<int>(std::lround(static_cast<float>(l.run.pole_pairs) / static_cast<float>(q)))
                       : 1;
    f.clear();
    int mt = all;
    // Curves longer than the movement period are cut before the analysis; mt receives the number
    // of points to use, and stays at all otherwise.
    if (beyond) calc_multi_search_step(d, tq, all, mt, l.period, l.run.pole_pairs);
    int n = n0;
    if (torque_orders > 0) {
      n = four_order_count(in_period);
      four_coeff(in_period, n, 0, dt, tqt, mean, f.a, f.b, f.c);
    } else {
      four_coeff(mt, n, 0, d, tq, mean, f.a, f.b, f.c);
    }
    // The means are appended in the order of the calls, steps within blocks. A 0 marks a free
    // slot, so the list has to be zeroed before the first table; a full list stays as it is.
    auto slot = std::find(l.run.torque_mean_tab.begin(), l.run.torque_mean_tab.end(), 0.0f);
    if (slot != l.run.torque_mean_tab.end()) *slot = f.c[0];
    // The analysis above runs even when no torque table follows, because its mean is kept in the
    // list.
    const bool torque_tables = full_period || torque_orders > 0;
    const int torque_factor = torque_orders > 0 ? torque_orders : order_factor;
    if (torque_tables)
      table(l, u, f, n, l.per_mm ? " Torque [Nm/mm]               " : " Torque [Nm]                  ",
            torque_factor);
    if (cs != 0.0f) {
      f.clear();
      if (torque_orders > 0) {
        n = four_order_count(in_period);
        four_coeff(in_period, n, 0, dt, tit, mean, f.a, f.b, f.c);
      } else {
        // Each curve starts from the full order count again, so a count left by the curve before
        // does not carry over.
        n = n0;
        four_coeff(all, n, 0, d, tiw, mean, f.a, f.b, f.c);
      }
      if (torque_tables && fourier_forces != 0)
        table(l, u, f, n, l.per_mm ? "Torq i_dps_dal[Nm/mm]         " : "Torq i_dps_dal[Nm]            ",
              torque_factor);
    }
    f.clear();
    if (beyond) calc_multi_search_step(d, f1, all, m_force, l.period, l.run.pole_pairs);
  } else {
    f.clear();
  }
  const bool force_per_mm = l.per_mm && !l.axisym;
  int n = n0;
  four_coeff(m_force, n, 0, d, f1, mean, f.a, f.b, f.c);
  // The force tables need at least half the movement period; a window of whole torque periods is
  // enough for the torque tables only.
  if (full_period && fourier_forces != 0)
    table(l, u, f, n, force_per_mm ? " Force 1 [N/mm]               " : " Force 1 [N]                  ",
          order_factor);
  f.clear();
  m_force = all;
  if (l.mode == 0 && beyond) calc_multi_search_step(d, f2, all, m_force, l.period, l.run.pole_pairs);
  n = n0;
  four_coeff(m_force, n, 0, d, f2, mean, f.a, f.b, f.c);
  if (full_period && fourier_forces != 0)
    table(l, u, f, n, force_per_mm ? " Force 2 [N/mm]               " : " Force 2 [N]                  ",
          order_factor);
}

}  // namespace

void force_torque_tables(Layout& l, int fourier_forces) {
  const int u = l.unit;
  separator(u);
  io::write_fmt(u, "(A)", l.mode == 0 ? "Torque-Force" : "Linear Force");
  if (l.mode != 0) {
    io::write_fmt(u, "(A)", "QUELM internal force multiplied by: armature length");
  } else {
    io::write_fmt(u, "(A)", "QUELM internal torque  multiplied by:");
    io::write_fmt(u, "(A)", "armature length X total number of poles/number of poles simulated");
  }
  if (l.run.exc_kind == 2) param_line(u, "Results for Magnetization   [T]:", l.step_value(1));
  // entity_name keeps the name before for a kind it does not name; nine blanks to start with leave
  // the field empty in that case.
  std::string carry(9, ' ');
  io::write_fmt(u, "( A15,1X,A9,2X,A4,A1,A6)", "Base-curr 1 :", entity_name(l.wdg.kind[0], carry),
                "Key:", kTab, io::fmt_string("(I6)", l.wdg.keys[0]));
  io::write_fmt(u, "(A)", l.run.skew_angle != 0.0f ? "Results skewed" : "Results unskewed");
  if (l.positions < 2) return;
  // Half the movement period counts as full because step_table extends such curves to twice their
  // length: with a period of 360, positions up to 180 are accepted and continued to 360.
  const bool full_period = l.four_x(l.positions) >= 0.5f * l.period;
  // When d-current steps are given they take the place of the beta steps as blocks, and the grids
  // are then read with the d-current step as their last index.
  const int blocks = l.run.num_id_steps > 0 ? l.run.num_id_steps : l.betas;
  for (int b = 1; b <= blocks; ++b) {
    std::vector<std::vector<float>> ti;
    for (int s = 1; s <= l.steps; ++s) ti.push_back(idpsi_torque(l, s, b));
    separator(u);
    if (l.peak > 0.0f) block_param_line(l, b);
    for (int s = 1; s <= l.steps; ++s)
      step_table(l, fourier_forces, b, s, ti[static_cast<std::size_t>(s - 1)], full_period);
  }
}

}  // namespace quelm::calc::result_file
