/*
 * Writes torque and inductance results to .m files through the shared m-result writers. Each
 * generator opens its file, writes counts, vectors and tables, then closes it. A failed open
 * returns kMFileNotOpened at once; after that nothing returns early, so the close is reached. The
 * two Ld/Lq generators report the first status other than kMFileWritten from a matrix writer or
 * the close. The one for the mean tables also derives voltages and torques, taking machine data
 * and speed from the program state.
 */
#include "calc/ident/template/ldlq_m_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/m_result_file.h"
#include "calc/ident/dqgrid/m_result_writers.h"
#include "calc/ident/template/load_tables.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace ldlq_m_files_detail {

void write_m_count(int unit, const char* name, int count) {
  io::write_fmt(unit, "(A,I4,A)", name, static_cast<std::int32_t>(count), ";");
}

// The first status that is not kMFileWritten.
int first_refusal(int status, int next) { return status != kMFileWritten ? status : next; }

}  // namespace ldlq_m_files_detail

namespace lmf = ldlq_m_files_detail;

int gen_cog_m_file(std::span<const float> torque, std::span<const float> rho, int nh,
                   float a0, std::span<const float> cn, std::span<const float> phin,
                   std::span<const float> cns, std::span<const float> phins, int period_count) {
  int unit = 0;
  if (open_m_result_file("cogtorq.m", unit) != kMFileOpened) return kMFileNotOpened;
  // The shorter span sets the length, so the two vectors stay paired: 361 torques with 360 angles
  // give 360 entries each. nh gets no such check against the harmonic spans.
  const int nt = static_cast<int>(std::min(torque.size(), rho.size()));
  write_mvector(unit, "M_in", nt, torque);
  write_mvector(unit, "rho_in", nt, rho);
  write_mvector(unit, "Cn_in", nh, cn);
  write_mvector(unit, "PHIn_in", nh, phin);
  write_mvector(unit, "CnS_in", nh, cns);
  write_mvector(unit, "PHInS_in", nh, phins);
  io::write_fmt(unit, "(A,E17.9,A)", "A0_in = ", a0, ";");
  io::write_fmt(unit, "(A,I5,A,/)", "rast_period = ", static_cast<std::int32_t>(period_count),
                ";");
  return close_m_result_file(unit, "ct_in.m", false);
}

int gen_ld_lq_m_file_3d(const IdentLayerTables& t) {
  int unit = 0;
  if (open_m_result_file("ld_lq.m", unit) != kMFileOpened) return kMFileNotOpened;
  lmf::write_m_count(unit, "rhoAnz = ", t.n_rho);
  lmf::write_m_count(unit, "betaAnz = ", t.n_beta);
  lmf::write_m_count(unit, "I1Anz = ", t.n_cur);
  // The order must match the quantity index that strided() takes; a name out of place would label
  // another table.
  static constexpr const char* kNames[kLayerQuantities] = {"Ld", "Lq", "Lhd", "Lhq", "Md",
                                                           "Mq", "Mhd", "Mhq", "Ie", "Ieq"};
  int status = kMFileWritten;
  for (int q = 0; q < kLayerQuantities; ++q) {
    const std::vector<float> table = t.strided(q);
    // The writer call is an argument, so it runs even when status already holds a refusal, and the
    // remaining tables are still attempted.
    status = lmf::first_refusal(
        status, write_mmatrix3d(unit, kNames[q], t.n_rho, t.n_beta, t.n_cur, table));
  }
  write_mvector(unit, "rhoVec", t.n_rho, t.rho);
  write_mvector(unit, "betaVec", t.n_beta, t.beta);
  write_mvector_sqrt2(unit, "I1Vec", t.n_cur, t.current);
  return lmf::first_refusal(status, close_m_result_file(unit, "ld_lq_in.m", true));
}

int gen_ld_lq_m_file_2d(const LoadTables& t, int phases) {
  int unit = 0;
  if (open_m_result_file("ld_lq2.m", unit) != kMFileOpened) return kMFileNotOpened;
  lmf::write_m_count(unit, "betaAnz = ", t.n_beta);
  lmf::write_m_count(unit, "I1Anz = ", t.n_cur);
  write_mvector(unit, "betaVec", t.n_beta, t.betas);
  write_mvector_sqrt2(unit, "I1Vec", t.n_cur, t.currents);
  static constexpr const char* kNames[kLoadQuantities] = {
      "Ld_out", "Lq_out", "Lhd_out", "Lhq_out", "M_out", "Mh_out", "Ie", "Ieq"};
  int status = kMFileWritten;
  for (int q = 0; q < kLoadQuantities; ++q) {
    status = lmf::first_refusal(status,
                                write_mmatrix2d(unit, kNames[q], t.n_beta, t.n_cur, t.table(q)));
  }
  const MachineParam& m = *state().base.machine;
  const double p = m.num_pol_pair;
  const double l = m.arm_length;
  const double omega = 2.0 * kPiD * p * std::fabs(load_speed_rps());
  // The currents are amplitudes, so the flux linkages are peak values; the division by sqrt 2
  // makes the voltages rms, and l scales up inductances given per length.
  const double c = omega / kSqrt2F * l;
  // The 0.5 belongs to amplitude currents. With p = 2, 3 phases and l = 100, k is 300.
  const double k = p * phases * l * 0.5;
  // Up, U1_einf, U1_kpl, M_einf, M_kpl in the layout of the load tables.
  constexpr int kDerivedCount = 5;
  std::array<std::vector<float>, kDerivedCount> derived;
  // Sized by the full row stride of LoadTables::at, not by n_beta, so index x fits both kinds of
  // table; rows beyond n_beta stay zero.
  for (std::vector<float>& d : derived)
    d.assign(static_cast<std::size_t>(kLoadTableRows) * std::max(t.n_cur, 1), 0.0f);
  for (int j = 1; j <= t.n_cur; ++j) {
    for (int b = 1; b <= t.n_beta; ++b) {
      // at() takes the one-based b and j, while the beta and current vectors need b - 1 and j - 1.
      const std::size_t x = LoadTables::at(b, j);
      const double beta = deg_to_rad_dbl(t.betas[static_cast<std::size_t>(b - 1)]);
      const double amp = t.currents[static_cast<std::size_t>(j - 1)];
      const double id = amp * std::sin(beta), iq = amp * std::cos(beta);
      const double ld = t.ld[x], lq = t.lq[x];
      const double lhd = t.lhd[x], lhq = t.lhq[x];
      const double mm = t.m[x], mh = t.mh[x];
      const double ie = t.ie[x], ieq = t.ieq[x];
      // Full flux linkages: mm couples the stator currents across the axes, mh the excitation
      // parts. At beta = 0, id vanishes and psi_d keeps lhd * ie + mh * ieq + mm * iq.
      const double psi_d = ld * id + lhd * ie + mh * ieq + mm * iq;
      const double psi_q = lq * iq + lhq * ieq + mh * ie + mm * id;
      derived[0][x] = static_cast<float>(c * ie * lhd);
      // The simple model leaves out mm, mh and ieq.
      derived[1][x] = static_cast<float>(c * std::hypot(lq * iq, ld * id + lhd * ie));
      derived[2][x] = static_cast<float>(c * std::hypot(psi_d, psi_q));
      derived[3][x] = static_cast<float>(k * ((ld - lq) * id * iq + lhd * ie * iq));
      // With mm, mh and ieq zero this reduces to the M_einf expression above, reluctance plus
      // excitation torque.
      derived[4][x] = static_cast<float>(k * (iq * psi_d - id * psi_q));
    }
  }
  static constexpr const char* kDerived[kDerivedCount] = {"Up", "U1_einf", "U1_kpl", "M_einf",
                                                          "M_kpl"};
  for (int q = 0; q < kDerivedCount; ++q) {
    status = lmf::first_refusal(
        status, write_mmatrix2d(unit, kDerived[q], t.n_beta, t.n_cur,
                                derived[static_cast<std::size_t>(q)]));
  }
  return lmf::first_refusal(status, close_m_result_file(unit, "ld_lq2_in.m", true));
}

}  // namespace quelm::calc
