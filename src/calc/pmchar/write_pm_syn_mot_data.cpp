/*
 * Writes the identification grid as a tab-separated table, followed by a list of operating points
 * resampled at even speed steps. The first curve's speed span gives a starting step through
 * pm_op_list_step; op_list_rows then interpolates the rows of the curves, and the step doubles
 * while they exceed the list. Grid, machine values and run settings come from the shared program
 * state, the curve columns from the caller. The table is written before the points are formed, so
 * an empty list still yields a complete table and a count of 0.
 */
#include "calc/pmchar/write_pm_syn_mot_data.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/machine_data.h"

namespace quelm::calc {

namespace {

constexpr int kOpListRows = 100;
constexpr int kOpListPoints = 300;  // points per curve column
constexpr float kOpListPi = 3.1415927f;
constexpr float kOpListTwoPi = 6.2831855f;
constexpr float kOpListRoot2 = 1.4142135f;
constexpr float kOpListHalfRoot2 = 0.70710677f;
constexpr char kOpListTab[] = "\t";

struct OpListRow {
  float speed, current, angle;
};

int op_list_nint(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

float pm_op_list_round_step(float raw) {
  // The entries must stay in descending order, because the loop returns the first one not above
  // raw: 700 gives 500, 30 gives 10, and 3 matches none and comes back as 3.
  static constexpr float kSteps[] = {50000, 25000, 10000, 5000, 2500, 1000,
                                     500,   250,   100,   50,   10,   5};
  if (raw >= kSteps[0]) return kSteps[0];
  for (float s : kSteps)
    if (s <= raw) return s;
  return raw;
}

float pm_op_list_step(float span, int step_count, int curves) {
  // A step count of 0 takes the whole span as the raw step. For a span of 6000, 20 steps and 5
  // curves, the raw 300 becomes 250; 24 x 5 = 120 rows are too many, so the step doubles to 500,
  // with 12 x 5 = 60.
  float step = pm_op_list_round_step(step_count != 0 ? span / static_cast<float>(step_count)
                                                     : span);
  // Written as a negation so that NaN is caught along with zero and negative steps. Doubling a
  // zero step would never end the loop below; the caller forms no list for such a step.
  if (!(step > 0.0f)) return step;
  while (op_list_nint(span / step) * curves > kOpListRows) step *= 2.0f;
  return step;
}

namespace {

// The rows of all curves at the step; false when they exceed the list.
bool op_list_rows(std::span<const float> speed, std::span<const float> angle,
                  std::span<const float> id, std::span<const float> iq, int curves,
                  std::span<const int> points, float step, std::vector<OpListRow>& rows) {
  // Each attempt starts empty, so rows from a finer step that did not fit are gone.
  rows.clear();
  // Curves lie at a fixed stride whatever their point counts: curve 2, point 1 is index 300. The
  // stride must match the caller's columns.
  const auto at = [](int c, int k) {
    return static_cast<std::size_t>(c - 1) * kOpListPoints + static_cast<std::size_t>(k - 1);
  };
  // Turns RMS components into a peak current: d = 3 and q = 4 give 5 x 1.4142, about 7.07.
  const auto peak = [](float d, float q) { return kOpListRoot2 * std::sqrt(q * q + d * d); };
  for (int c = 1; c <= curves; ++c) {
    const int n = points[static_cast<std::size_t>(c - 1)];
    // A curve without points has no first or last speed to read.
    if (n < 1) continue;
    const float first = speed[at(c, 1)], last = speed[at(c, n)];
    // A curve starting below speed 1 gets its first row at one full step instead of near
    // standstill. The bound lies 2 per cent above the last speed, but a speed that no pair of
    // points encloses adds no row.
    for (float s = first < 1.0f ? step : first; s <= 1.02f * last; s += step) {
      for (int k = 1; k < n; ++k) {
        const float a = speed[at(c, k)], b = speed[at(c, k + 1)];
        // Both ends count as inside, so a speed exactly on a point fits two intervals; the break
        // below keeps it to one row.
        if (!(a <= s && s <= b)) continue;
        // Two points of equal speed would give 0/0; the factor 0 takes the left one.
        const float f = b > a ? (s - a) / (b - a) : 0.0f;
        const auto lin = [f](float x, float y) { return x + f * (y - x); };
        const float d = lin(id[at(c, k)], id[at(c, k + 1)]);
        const float q = lin(iq[at(c, k)], iq[at(c, k + 1)]);
        rows.push_back({s, peak(d, q), lin(angle[at(c, k)], angle[at(c, k + 1)])});
        break;
      }
      if (static_cast<int>(rows.size()) > kOpListRows) return false;
    }
    // The end point is added only when it lies more than 0.3 steps above the newest row. With step
    // 500 and a row at 3000, a last speed of 3100 adds nothing, while 3200 adds a row. The value
    // -1e30 lets it through when the list is empty.
    if (last - 0.3f * step > (rows.empty() ? -1e30f : rows.back().speed))
      rows.push_back({last, peak(id[at(c, n)], iq[at(c, n)]), angle[at(c, n)]});
    if (static_cast<int>(rows.size()) > kOpListRows) return false;
  }
  return true;
}

}  // namespace

void write_pm_syn_mot_data(std::span<const float> speed, std::span<const float> torque,
                           std::span<const float> angle, std::span<const float> id,
                           std::span<const float> iq, int curves, int step_count,
                           float r_stator, float phases, std::span<const int> points,
                           int linear) {
  (void)torque;
  if (linear > 0) return;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const IdentGrid& g = *state().calc.ident_grid;
  const MachineParam& mp = *state().base.machine;
  write_protocol_line(blank_pad(" write n, beta, I values", 80));
  int unit = 0, flag = 0;
  std::string comment;
  open_file_data_di(unit, flag, comment, 0, "ntib", blank_pad(" write data n, T, I, beta", 80));
  // Beyond this check there is no return before file_close_keep; a new early exit further down
  // would have to close the unit itself.
  if (flag != 0 || unit < 1) return;

  io::write_fmt(unit, "(A)", std::string("[").append(56, '*'));
  io::write_fmt(unit, "(A)", "Function: Ld-Lq-Identification RMS-values");
  io::write_fmt(unit, "(A)");
  io::write_fmt(unit, "(A)");
  const bool exc = model::machine_data().rotor_exc.winding_flag != 0;
  const char* const t = kOpListTab;
  // Scales only the fifth column. It stays 1 for the magnet flux; with a rotor excitation winding
  // it turns the flux into the induced voltage.
  float k = 1.0f;
  if (!exc) {
    io::write_fmt(unit, "(8(A12,A1))", " Wdg.-Curr ", t, "Angle Beta ", t, "     Ld    ", t,
                  "     Lq    ", t, "  Psi_magn ", t, "  Psi_d    ", t, "  Psi_q    ", t,
                  "  Torque ", t);
    io::write_fmt(unit, "(8(A12,A1))", "  [A    ]  ", t, "   [Degr]  ", t, "   [H/mm]  ", t,
                  "   [H/mm]  ", t, "  [Vs/mm]  ", t, "  [Vs/mm]  ", t, "  [Vs/mm]  ", t,
                  "  [Nm/mm]  ", t);
  } else {
    io::write_fmt(unit, "(8(A12,A1))", " Wdg.-Curr ", t, "Angle Beta ", t, "     Ld    ", t,
                  "     Lq    ", t, " Voltage Up", t, "  Psi_d    ", t, "  Psi_q    ", t,
                  "  Torque ", t);
    io::write_fmt(unit, "(8(A12,A1))", "    [A]    ", t, "   [Degr]  ", t, "   [H/mm]  ", t,
                  "   [H/mm]  ", t, "    [V/mm] ", t, "   [Vs/mm] ", t, "   [Vs/mm] ", t,
                  "   [Nm/mm] ", t);
    const float np = mp.speed * static_cast<float>(mp.num_pol_pair);
    // Electrical angular frequency from revolutions per minute: 1500 with 2 pole pairs gives about
    // 314.16. With linear_flag 1 the plain product of speed and pole pairs is used.
    k = mc.linear_flag == 1 ? np : kOpListTwoPi * mp.speed * static_cast<float>(mp.num_pol_pair) /
                                       60.0f;
  }
  io::write_fmt(unit, "(A)");
  const auto pt = [](int i) { return static_cast<std::size_t>(i - 1); };
  // The counts are clipped to the grid's limits before they index its arrays.
  const int nc = std::min(mc.n_cur, kMaxGridCurrents);
  const int nb = std::min(mc.n_beta, kMaxGridAngles);
  const float m = static_cast<float>(mc.num_windings);
  const float p = static_cast<float>(mp.num_pol_pair);
  for (int i = 1; i <= nc; ++i) {
    const float cur = g.currents[pt(i)];
    const float psi = g.magnet_flux[pt(i)];
    for (int j = 1; j <= nb; ++j) {
      const float beta = g.angles[pt(j)];
      const float th = beta * kOpListPi / 180.0f;
      const float ld = g.ld[pt(i)][pt(j)], lq = g.lq[pt(i)][pt(j)];
      // The angle counts from the q axis: at beta 0 the current lies wholly in q, and psi_d is the
      // magnet flux divided by root 2.
      const float psi_d = ld * cur * std::sin(th) + psi * kOpListHalfRoot2;
      const float psi_q = cur * std::cos(th) * lq;
      // Equals m p (psi_d iq - psi_q id) with id = cur sin(th) and iq = cur cos(th). With ld equal
      // to lq the first term vanishes and only the magnet torque remains.
      const float tq = ((ld - lq) * cur * std::sin(th) * cur * std::cos(th) +
                        psi * cur * std::cos(th) * kOpListHalfRoot2) *
                       m * p;
      io::write_fmt(unit, "(8(G11.4,A1))", cur, t, beta, t, ld, t, lq, t,
                    k * psi * kOpListHalfRoot2, t, psi_d, t, psi_q, t, tq, t);
    }
    io::write_fmt(unit, "(A)");
  }
  io::write_fmt(unit, "(A)");

  // The operating points at even speed steps; beyond the list's rows the step doubles.
  std::vector<OpListRow> rows;
  if (curves > 0 && points.size() >= 1 && points[0] >= 1) {
    const float span = speed[pt(points[0])] - speed[0];
    float step = pm_op_list_step(span, step_count, curves);
    if (step > 0.0f) {
      // pm_op_list_step only estimates from the first curve's span, while op_list_rows counts the
      // rows really formed, end points included. Hence the further doubling, limited to 40 tries.
      for (int tries = 0; tries < 40 && !op_list_rows(speed, angle, id, iq, curves, points,
                                                      step, rows);
           ++tries)
        step *= 2.0f;
    }
    // If the tries run out, the surplus is cut so that the count written below matches the rows
    // that follow it.
    if (static_cast<int>(rows.size()) > kOpListRows) rows.resize(kOpListRows);
  }
  io::write_fmt(unit, "(A)", "Speed[1/min], Current Peak[A], beta[Degr], R_STATOR[Ohm], n-phases");
  io::write_fmt(unit, "(A17,A1,I3)", "Number of values:", t, static_cast<int>(rows.size()));
  for (const OpListRow& r : rows)
    io::write_fmt(unit, "(3(F12.2), F12.4, F12.0)", r.speed, r.current, r.angle, r_stator,
                  phases);
  io::file_close_keep(unit);
}

}  // namespace quelm::calc
