/*
 * Turns the inductance, coupling and excitation tables of a load calculation into voltages and
 * torques and prints them as a text table. write_ld_lq_results takes speed, iron length and pole
 * pairs from the program state, splits each current into its d and q parts at the angle of the
 * block and hands one point at a time to ld_lq_point_values, which is plain arithmetic without
 * state. The tables must be filled beforehand; they are only read here.
 */
#include "calc/ident/template/ld_lq_result_table.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

LdLqPointValues ld_lq_point_values(const LdLqPointInput& in, double omega, double length,
                                   double torque_length, double phases, double pole_pairs) {
  // Currents and flux linkages are amplitudes, so the division by root 2 gives effective voltages.
  // The torque factor takes the amplitudes as they are: 3 phases and 2 pole pairs give 3 * 0.5 * 2
  // = 3.
  const double k_volt = omega / static_cast<double>(kSqrt2F) * length;
  const double k_torque = phases * 0.5 * pole_pairs;
  const double psi_d = in.lhd * in.ie + in.ld * in.id + in.mh * in.ieq + in.m * in.iq;
  const double psi_q = in.m * in.id + in.lhq * in.ieq + in.lq * in.iq + in.mh * in.ie;
  LdLqPointValues v;
  v.up = in.ie * k_volt * in.lhd;
  v.u1 = k_volt * std::hypot(in.lq * in.iq, in.lhd * in.ie + in.ld * in.id);
  v.u1c = k_volt * std::hypot(psi_d, psi_q);
  // First the reluctance torque, which vanishes for ld = lq, then the torque of the excitation
  // with iq. The line below uses the full linkages and so also contains m, mh and ieq.
  v.t = k_torque * length * ((in.ld - in.lq) * in.id * in.iq + in.lhd * in.ie * in.iq);
  v.tc = k_torque * torque_length * (psi_d * in.iq - psi_q * in.id);
  return v;
}

void write_ld_lq_results(const LoadTables& t, int phases, int unit) {
  const MachineParam& mp = *state().base.machine;
  const double p = mp.num_pol_pair;
  const double omega = kTwoPiDouble * p * std::fabs(load_speed_rps());
  const bool with_length = mp.arm_length > 0.0f;
  // Inductances are per mm, so a factor of 1000 stands for one metre when no iron length is set.
  const double e = with_length ? static_cast<double>(mp.arm_length) : 1000.0;

  put_report_line(unit, "***** LD-LQ-Bestimmung *****");
  put_report_line(unit, io::fmt_string("(A,F7.2)", "Anzahl paralleler Wicklungszweige a=",
                                       mp.num_par_wdgs));
  if (with_length) put_report_line(unit, io::fmt_string("(A,F8.1,A)", "l = ", mp.arm_length, "mm"));
  put_report_line(unit, io::fmt_string("(A,F8.1,A)", "n = ", mp.speed, " 1/min"));
  put_report_line(unit, io::fmt_string("(A,F8.1)", "Schrgung: ", mp.skew_angle));
  put_report_line(unit, io::fmt_string("(A,I8)", "Schrgungsstufen: ", mp.nskew));

  const std::string header =
      std::string("  I [A]       Bp [T]      Ld [H/mm]   Lq [H/mm] "
                  "  Lhd [H/mm]  Lhq [H/mm]  Lsd [H/mm]  Lsq [H/mm]  "
                  " Lsd1[H/mm] Lsq1[H/mm]  M [H/mm]    Mh [H/mm]  "
                  " Ie [A]      Ieq [A]") +
      (with_length ? "     Up [V] rms  U1 [V] rms  U1 [V] rms"
                   : "     Up [V/m]rms U1 [V/m]rms U1 [V/m]rms") +
      "  M [Nm]      M [Nm]";
  for (int i = 1; i <= t.n_beta; ++i) {
    const double beta_deg = t.beta_deg(i);
    put_report_line(unit, io::fmt_string("(A,F6.1)", "Beta = ", static_cast<float>(beta_deg)));
    put_report_line(unit, "");
    put_report_line(unit, header);
    const double beta = beta_deg * kDegToRad;
    for (int j = 1; j <= t.n_cur; ++j) {
      const std::size_t x = LoadTables::at(i, j);
      const float current = t.currents[static_cast<std::size_t>(j - 1)];
      double id = 0.0, iq = 0.0;
      calc_dq_parts(current, beta, id, iq);
      const LdLqPointInput in{t.ld[x], t.lq[x], t.lhd[x], t.lhq[x], t.m[x],
                              t.mh[x], t.ie[x], t.ieq[x], id, iq};
      const LdLqPointValues v = ld_lq_point_values(in, omega, e, e, phases, p);
      // The order of these 19 values must match the column titles in the header and the repeat
      // count of the row format.
      const float row[] = {
          current / kSqrt2F,
          t.bp[x],
          t.ld[x],
          t.lq[x],
          t.lhd[x],
          t.lhq[x],
          static_cast<float>(in.ld - in.lhd),
          static_cast<float>(in.lq - in.lhq),
          t.lsd1[x],
          t.lsq1[x],
          t.m[x],
          t.mh[x],
          t.ie[x],
          t.ieq[x],
          static_cast<float>(v.up),
          static_cast<float>(v.u1),
          static_cast<float>(v.u1c),
          static_cast<float>(v.t),
          static_cast<float>(v.tc)};
      put_report_line(unit, io::fmt_string("(19E12.4)", std::span<const float>(row)));
    }
    put_report_line(unit, "");
  }
}

}  // namespace quelm::calc
