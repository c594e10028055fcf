/*
 * Formats the stored Ld/Lq results as report lines and changes none of them. The machine data come
 * first; then each beta step makes three passes over the currents, for the inductances, their
 * split by field order, and the voltages with torques. The values come from the shared rotid
 * state, which must already be filled for `n_cur` currents; `RotidState::at` turns beta step,
 * current and order, counted from 1, into table positions. Only the last pass computes new
 * quantities, through `calc_dq_parts` and `ld_lq_point_values`.
 */
#include "calc/ident/rotor/rotid_ldlq_table.h"

#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/template/ld_lq_result_table.h"
#include "calc/ident/template/load_tables.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

void write_ld_lq_results_t(int n_cur, int n_windings, int unit) {
  const MachineParam& mp = *state().base.machine;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const RotidState& r = rotid();
  const double p = mp.num_pol_pair;
  // Electrical angular frequency, with the sign of the speed dropped: 16.667 revolutions per
  // second and p = 3 give 314.16 rad/s.
  const double omega = kTwoPiDouble * p * std::fabs(load_speed_rps());
  const bool with_length = mp.arm_length > 0.0f;
  // The inductances are per mm of iron, so a missing length is replaced by 1000 mm and the
  // voltages come out per metre. The heading of the last block depends on the same flag and must
  // stay in step with this.
  const double c = with_length ? static_cast<double>(mp.arm_length) : 1000.0;
  const std::string degree(kRotidDegree);

  put_report_line(unit, "***** LD-LQ-Bestimmung *****");
  put_report_line(unit, io::fmt_string("(A,F7.2)", "Anzahl paralleler Wicklungszweige a=",
                                       mp.num_par_wdgs));
  if (with_length) put_report_line(unit, io::fmt_string("(A,F8.1,A)", "l = ", mp.arm_length, "mm"));
  put_report_line(unit, io::fmt_string("(A,F8.1,A)", "n = ", mp.speed, " 1/min"));
  put_report_line(unit, io::fmt_string("(A,F8.1,A)", "Schraegung: ", mp.skew_angle, degree));
  put_report_line(unit, io::fmt_string("(A,I8)", "Schraegungsstufen: ", mp.nskew));

  const double beta = static_cast<double>(mc.first_beta) * kDegToRad;
  const int orders = std::min(r.n_orders, kRotidOrders);
  for (int k = 1; k <= mc.n_beta; ++k) {
    put_report_line(unit, io::fmt_string("(A,F6.1,A)", "Beta = ", mc.first_beta, degree));
    put_report_line(unit, "");
    put_report_line(unit, "");
    put_report_line(unit, "  I [A]       Bp [T]      Ld [H/mm]   Lq [H/mm]   Lsd1[H/mm]  "
                          "Lsq1[H/mm]  M [H/mm] ");
    for (int j = 1; j <= n_cur; ++j) {
      const std::size_t x = RotidState::at(k, j);
      // The list holds amplitudes, the table shows RMS values: 14.142 is printed as 10.
      const float row[] = {r.cur_list[static_cast<std::size_t>(j - 1)] / kSqrt2F,
                           r.Bp[x], r.Ld[x], r.Lq[x], r.Lsd1[x], r.Lsq1[x], r.M[x]};
      put_report_line(unit, io::fmt_string("(7E12.4)", std::span<const float>(row)));
    }
    put_report_line(unit, "");
    put_report_line(unit, "  NU  Lhd [H/mm]  Lhq [H/mm]  Lsd [H/mm]  Lsq [H/mm]  Mh [H/mm]   "
                          "Ie [A]      Ieq [A]");
    for (int j = 1; j <= n_cur; ++j) {
      const std::size_t x = RotidState::at(k, j);
      for (int h = 1; h <= orders; ++h) {
        const std::size_t y = RotidState::at(k, j, h);
        // The leakage is what remains of the total after this order's main-field part: Ld = 5E-6
        // and Lhd = 4E-6 print Lsd = 1E-6. The totals do not depend on the order, hence index x
        // beside y.
        const float row[] = {r.Lhd[y], r.Lhq[y], r.Ld[x] - r.Lhd[y], r.Lq[x] - r.Lhq[y],
                             r.Mh[y], r.Ie[y], r.Ieq[y]};
        put_report_line(unit, io::fmt_string("(I4,7E12.4)", r.nu_order[static_cast<std::size_t>(h - 1)],
                                             std::span<const float>(row)));
      }
    }
    for (int j = 1; j <= n_cur; ++j) {
      // Voltages and torques use the first order only, whatever the number of orders listed above.
      const std::size_t x = RotidState::at(k, j), y = RotidState::at(k, j, 1);
      double id = 0.0, iq = 0.0;
      // The d/q parts are taken from the amplitude, not from the RMS value printed in the first
      // block.
      calc_dq_parts(r.cur_list[static_cast<std::size_t>(j - 1)], beta, id, iq);
      put_report_line(unit, "");
      put_report_line(unit, std::string(with_length ? "  Up [V] rms  U1 [V] rms  U1 [V] rms"
                                                    : "  Up [V/m]rms U1 [V/m]rms U1 [V/m]rms") +
                                "  M [Nm]      M [Nm]");
      const LdLqPointInput in{r.Ld[x], r.Lq[x], r.Lhd[y], r.Lhq[y], r.M[x],
                              r.Mh[y], r.Ie[y], r.Ieq[y], id, iq};
      // The torque with all couplings takes the iron length itself, also when it is 0.
      const LdLqPointValues v =
          ld_lq_point_values(in, omega, c, mp.arm_length, n_windings, p);
      const float row[] = {static_cast<float>(v.up), static_cast<float>(v.u1),
                           static_cast<float>(v.u1c), static_cast<float>(v.t),
                           static_cast<float>(v.tc)};
      put_report_line(unit, io::fmt_string("(5E12.4)", std::span<const float>(row)));
    }
    put_report_line(unit, "");
  }
}

}  // namespace quelm::calc
