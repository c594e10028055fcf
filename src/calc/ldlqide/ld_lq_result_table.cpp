#include "calc/ldlqide/ld_lq_result_table.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

void write_ld_lq_results(const LoadTables& t, int phases, int unit) {
  const MachineParam& mp = *state().base.machine;
  const double p = mp.num_pol_pair;
  const double omega = kTwoPiDouble * p * std::fabs(load_speed_rps());
  const bool with_length = mp.arm_length > 0.0f;
  const double e = with_length ? static_cast<double>(mp.arm_length) : 1000.0;
  const double k_volt = omega / static_cast<double>(kSqrt2F) * e;
  const double k_torque = phases * e * 0.5 * p;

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
      const double ld = t.ld[x], lq = t.lq[x], lhd = t.lhd[x], lhq = t.lhq[x];
      const double m = t.m[x], mh = t.mh[x], ie = t.ie[x], ieq = t.ieq[x];
      const double psi_d = lhd * ie + ld * id + mh * ieq + m * iq;
      const double psi_q = m * id + lhq * ieq + lq * iq + mh * ie;
      const float row[] = {
          current / kSqrt2F,
          t.bp[x],
          t.ld[x],
          t.lq[x],
          t.lhd[x],
          t.lhq[x],
          static_cast<float>(ld - lhd),
          static_cast<float>(lq - lhq),
          t.lsd1[x],
          t.lsq1[x],
          t.m[x],
          t.mh[x],
          t.ie[x],
          t.ieq[x],
          static_cast<float>(ie * k_volt * lhd),
          static_cast<float>(k_volt * std::hypot(lq * iq, lhd * ie + ld * id)),
          static_cast<float>(k_volt * std::hypot(psi_d, psi_q)),
          static_cast<float>(k_torque * ((ld - lq) * id * iq + lhd * ie * iq)),
          static_cast<float>(k_torque * (psi_d * iq - psi_q * id))};
      put_report_line(unit, io::fmt_string("(19E12.4)", std::span<const float>(row)));
    }
    put_report_line(unit, "");
  }
}

}  // namespace quelm::calc
