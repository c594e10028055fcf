// Skew factors of the cogging series and the result files cogtorq.m, ld_lq.m and ld_lq2.m:
// byte layouts against the gfortran references (tests/fixtures/ldlqide/ident_files.f90), the
// derived voltages and torques as Octave reads them.
#include "calc/ident/template/ldlq_m_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/m_result_writers.h"
#include "calc/ident/template/skew_factors.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace ldlq_m_files_test {

const std::vector<float> kCn = {1.0f, 0.5f, 0.25f, 0.125f};
const std::vector<float> kPhin = {0.3f, -0.2f, 1.0f, 2.0f};

TEST(SkewFactors, ContinuousSkew) {
  std::vector<float> cns, phins;
  // k alpha = 2 pi for k = 2: that harmonic is skewed away; k = 1 keeps 2 sin(pi/2)/pi of it.
  calc_skew_vals(4, kCn, kPhin, kPi, 0, cns, phins, 0);
  ASSERT_EQ(cns.size(), 4u);
  EXPECT_NEAR(cns[0], 2.0f / kPi, 1e-6f);
  EXPECT_NEAR(cns[1], 0.0f, 1e-7f);
  EXPECT_NEAR(cns[2], 0.25f * 2.0f * std::sin(1.5f * kPi) / (3.0f * kPi), 1e-6f);
  EXPECT_EQ(phins, kPhin);  // the phases stay
  // No skew (up to 1e-6 rad): both series as they are.
  for (const float alpha : {0.0f, 1e-6f}) {
    calc_skew_vals(4, kCn, kPhin, alpha, 0, cns, phins, 0);
    EXPECT_EQ(cns, kCn);
    EXPECT_EQ(phins, kPhin);
  }
  // nh beyond the series: only what the series hold.
  calc_skew_vals(9, kCn, kPhin, 0.1f, 0, cns, phins, 0);
  EXPECT_EQ(cns.size(), 4u);
}

TEST(SkewFactors, SectionsOfASteppedSkew) {
  std::vector<float> cns, phins;
  // Without skew every section has the same phasor.
  calc_skew_vals(4, kCn, kPhin, 0.0f, 5, cns, phins, 0);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(cns[k], kCn[k], 1e-6f);
    EXPECT_NEAR(phins[k], kPhin[k], 1e-6f);
  }
  // One section: the first phasor alone, at PHIn + k alpha / 2.
  calc_skew_vals(4, kCn, kPhin, 0.2f, 1, cns, phins, 0);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(cns[k], kCn[k], 1e-6f);
    EXPECT_NEAR(phins[k], kPhin[k] + 0.1f * static_cast<float>(k + 1), 1e-5f);
  }
  // Two sections at -alpha/2 and +alpha/2 from the phase: |cos(k alpha / 2)| Cn, phase kept.
  calc_skew_vals(4, kCn, kPhin, 0.4f, 2, cns, phins, 0);
  for (std::size_t k = 0; k < 4; ++k) {
    const float kk = static_cast<float>(k + 1);
    EXPECT_NEAR(cns[k], std::fabs(std::cos(kk * 0.2f)) * kCn[k], 1e-6f);
    EXPECT_NEAR(phins[k], kPhin[k], 1e-5f);
  }
  // Many sections tend to the continuous skew.
  std::vector<float> cont, cont_ph;
  calc_skew_vals(4, kCn, kPhin, 0.5f, 0, cont, cont_ph, 0);
  calc_skew_vals(4, kCn, kPhin, 0.5f, 2001, cns, phins, 0);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(cns[k], cont[k], 2e-4f * kCn[k]);
}

TEST(SkewFactors, TheMachinesSkewInDegrees) {
  MachineParam& m = *state().base.machine;
  m.skew_angle = 90.0f;  // k = 4 turns through 2 pi
  m.nskew = 0;
  std::vector<float> cns, phins;
  calc_skew_vals(4, kCn, kPhin, cns, phins, 0);
  EXPECT_NEAR(cns[3], 0.0f, 1e-7f);
  EXPECT_NEAR(cns[0], 2.0f * std::sin(kPi / 4.0f) / (kPi / 2.0f), 1e-6f);
  m.nskew = 2;
  calc_skew_vals(4, kCn, kPhin, cns, phins, 0);
  EXPECT_NEAR(cns[0], std::cos(kPi / 4.0f), 1e-6f);
}

TEST(SkewFactors, ListingAgainstItsReference) {
  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("list.txt"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  std::vector<float> cn, phin, cns, phins;
  for (int k = 1; k <= 3; ++k) {
    cn.push_back(1.0f / static_cast<float>(k));
    phin.push_back(-0.5f * static_cast<float>(k));
  }
  calc_skew_vals(3, cn, phin, 0.0f, 0, cns, phins, unit);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::file_difference(
                quelm::test::read_file(dir.file("list.txt")),
                quelm::test::read_file(quelm::test::fixture("ldlqide/skew_list.txt"))),
            "");
}

// Runs Octave on the file (whose fragment prints numbers); the numbers it printed.
std::vector<double> octave_values(const quelm::test::ScratchDir& dir, const std::string& file) {
  EXPECT_EQ(std::system("command -v octave-cli > /dev/null 2>&1"), 0)
      << "octave-cli is missing (scripts/setup installs it)";
  const std::string out = dir.file("octave.txt");
  const std::string cmd = "cd " + dir.path().string() +
                          " && octave-cli --quiet --no-window-system " + file + " > " + out +
                          " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << quelm::test::read_file(out);
  std::vector<double> values;
  const std::string text = quelm::test::read_file(out);
  const char* p = text.c_str();
  char* end = nullptr;
  for (double v = std::strtod(p, &end); end != p; v = std::strtod(p, &end)) {
    values.push_back(v);
    p = end;
  }
  return values;
}

TEST(ResultFiles, CoggingFileAgainstItsReference) {
  quelm::test::ScratchDir dir;
  dir.enter();
  const std::vector<float> torque = {0.5f, -0.25f, 0.125f}, rho = {0.0f, 0.1f, 0.2f};
  const std::vector<float> cn = {1.0f, 0.5f}, phin = {0.1f, 0.2f}, cns = {0.9f, 0.4f};
  ASSERT_EQ(gen_cog_m_file(torque, rho, 2, 0.0625f, cn, phin, cns, phin, 24), kMFileWritten);
  EXPECT_EQ(quelm::test::file_difference(
                quelm::test::read_file(dir.file("cogtorq.m")),
                quelm::test::read_file(quelm::test::fixture("ldlqide/cogtorq.txt"))),
            "");
  quelm::test::write_file(dir.file("ct_in.m"),
                          "printf('%.9g ', size(M_in), rho_in(3), CnS_in(2));\n"
                          "printf('%.9g ', A0_in, rast_period);\n");
  ASSERT_EQ(gen_cog_m_file(torque, rho, 2, 0.0625f, cn, phin, cns, phin, 24), kMFileWritten);
  const std::vector<double> v = octave_values(dir, "cogtorq.m");
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0], 1.0);
  EXPECT_EQ(v[1], 3.0);
  EXPECT_NEAR(v[2], 0.2, 1e-8);
  EXPECT_NEAR(v[3], 0.4, 1e-8);
  EXPECT_EQ(v[4], 0.0625);
  EXPECT_EQ(v[5], 24.0);
}

TEST(ResultFiles, LayeredFileAgainstItsReferenceSizedByTheRun) {
  quelm::test::ScratchDir dir;
  dir.enter();
  IdentLayerTables t;
  t.size_for(2, 2, 1);
  // The tables hold what the run has, not the largest grid.
  EXPECT_EQ(t.values[kLayerLd].size(), 4u);
  t.rho = {0.0f, 7.5f};
  t.beta = {-30.0f, 0.0f};
  t.current = {14.142135f};
  for (int q = 1; q <= kLayerQuantities; ++q) {
    for (int i = 1; i <= 2; ++i) {
      for (int l = 1; l <= 2; ++l) {
        t.at(q - 1, l, i, 1) =
            static_cast<float>(q) + 0.01f * static_cast<float>(l) + 0.1f * static_cast<float>(i);
      }
    }
  }
  ASSERT_EQ(gen_ld_lq_m_file_3d(t), kMFileWritten);
  EXPECT_EQ(quelm::test::file_difference(
                quelm::test::read_file(dir.file("ld_lq.m")),
                quelm::test::read_file(quelm::test::fixture("ldlqide/ld_lq.txt"))),
            "");
  quelm::test::write_file(dir.file("ld_lq_in.m"),
                          "printf('%.9g ', rhoAnz, numel(Ld), size(Ieq{2}), Mq{2}(2, 1));\n");
  ASSERT_EQ(gen_ld_lq_m_file_3d(t), kMFileWritten);
  const std::vector<double> v = octave_values(dir, "ld_lq.m");
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0], 2.0);
  EXPECT_EQ(v[1], 2.0);  // one cell per rotor position
  EXPECT_EQ(v[2], 2.0);  // current angles by currents
  EXPECT_EQ(v[3], 1.0);
  EXPECT_NEAR(v[4], 6.22, 1e-6);
  EXPECT_THROW(t.at(0, 3, 1, 1), IllegalArgumentException);
}

TEST(ResultFiles, LoadTableFileWithVoltagesAndTorquesAsOctaveReadsIt) {
  quelm::test::ScratchDir dir;
  dir.enter();
  MachineParam& m = *state().base.machine;
  m.num_pol_pair = 2;
  m.arm_length = 100.0f;  // mm
  m.speed = -1500.0f;     // 1/min (25 revolutions per second); the sign does not count
  LoadTables t;
  t.resize(2, 3);
  t.first_beta = -30.0f;
  t.last_beta = 0.0f;
  t.betas = {-30.0f, 0.0f};
  t.currents = {10.0f, 20.0f, 30.0f};
  for (int j = 1; j <= 3; ++j) {
    for (int k = 1; k <= 2; ++k) {
      const std::size_t x = LoadTables::at(k, j);
      t.ld[x] = 2e-5f;
      t.lq[x] = 4e-5f;
      t.lhd[x] = 1e-3f;
      t.lhq[x] = 2e-4f;
      t.m[x] = 1e-6f * static_cast<float>(j);
      t.mh[x] = 3e-6f;
      t.ie[x] = 50.0f;
      t.ieq[x] = 5.0f;
    }
  }
  // The user's fragment prints what Octave loaded (its lines are cut to 80 characters).
  quelm::test::write_file(dir.file("ld_lq2_in.m"),
                          "printf('%.9g ', betaAnz, I1Anz, size(Up), I1Vec(2), Ld_out(1, 2));\n"
                          "printf('%.9g ', Up(1, 2), U1_einf(1, 2), U1_kpl(1, 2));\n"
                          "printf('%.9g ', M_einf(1, 2), M_kpl(1, 2), M_kpl(2, 3));\n");
  ASSERT_EQ(gen_ld_lq_m_file_2d(t, 3), kMFileWritten);
  const std::vector<double> v = octave_values(dir, "ld_lq2.m");
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0], 2.0);
  EXPECT_EQ(v[1], 3.0);
  EXPECT_EQ(v[2], 2.0);
  EXPECT_EQ(v[3], 3.0);
  EXPECT_NEAR(v[4], 20.0 / std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(v[5], 2e-5, 1e-12);
  // beta -30 degrees, I 20 A.
  const double omega = 2.0 * M_PI * 2.0 * 25.0, c = omega / std::sqrt(2.0) * 100.0;
  const double kk = 2.0 * 3.0 * 100.0 * 0.5;
  const auto expect = [&](double beta_deg, double i, double mm, double* out) {
    const double b = beta_deg * M_PI / 180.0, id = i * std::sin(b), iq = i * std::cos(b);
    const double psi_d = 2e-5 * id + 1e-3 * 50.0 + 3e-6 * 5.0 + mm * iq;
    const double psi_q = 4e-5 * iq + 2e-4 * 5.0 + 3e-6 * 50.0 + mm * id;
    out[0] = c * 50.0 * 1e-3;
    out[1] = c * std::hypot(4e-5 * iq, 2e-5 * id + 1e-3 * 50.0);
    out[2] = c * std::hypot(psi_d, psi_q);
    out[3] = kk * ((2e-5 - 4e-5) * id * iq + 1e-3 * 50.0 * iq);
    out[4] = kk * (iq * psi_d - id * psi_q);
  };
  double e[5];
  expect(-30.0, 20.0, 2e-6, e);
  for (int q = 0; q < 5; ++q) {
    EXPECT_NEAR(v[6 + static_cast<std::size_t>(q)], e[q], 1e-5 * std::fabs(e[q]));
  }
  // The complete voltage and torque differ from the simple ones by the cross terms.
  EXPECT_GT(std::fabs(v[8] - v[7]), 1e-3 * v[7]);
  expect(0.0, 30.0, 3e-6, e);
  EXPECT_NEAR(v[11], e[4], 1e-5 * std::fabs(e[4]));
}

}  // namespace ldlq_m_files_test
}  // namespace quelm::calc
