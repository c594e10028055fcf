// The result sections of the fast flux-linkage identification against their gfortran
// references (tests/fixtures/psidq/psidq_tables.f90), and the Ld/Lq derivation: the fill rules
// where a quotient is undefined and the splines of a larger grid.
#include "calc/ident/fastdrivers/psid_psiq_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace psid_psiq_tables_test {
namespace {

class PsidqTables : public ::testing::Test {
 protected:
  void SetUp() override {
    io::file_open(dir.file("run.BCH"), io::kFormText, io::kModeNew, unit);
  }
  std::string written() {
    std::string name;
    if (unit > 0) io::file_close(unit, name, 1, io::kModeNew);
    unit = 0;
    return quelm::test::read_file(dir.file("run.BCH"));
  }
  static std::string reference(const std::string& name) {
    return quelm::test::read_file(quelm::test::fixture("psidq/" + name));
  }
  quelm::test::ScratchDir dir;
  int unit = 0;
};

// The 2 x 2 grid of the reference: Id -10, 0 (columns), Iq 0, 10 (rows).
PsidqGrid small_grid() {
  PsidqGrid g;
  g.n_q = g.n_d = 2;
  g.scale = 10.0;
  const float id[2] = {-10, 0}, iq[2] = {0, 10};
  const float psi_d[2][2] = {{0.09f, 0.095f}, {0.1f, 0.1f}};
  const float psi_q[2][2] = {{0.001f, 0.02f}, {0.0f, 0.02f}};
  const float torque[2][2] = {{0, 50}, {0, 60}};
  for (std::size_t j = 0; j < 2; ++j) {
    for (std::size_t i = 0; i < 2; ++i) {
      g.id[j][i] = id[j];
      g.iq[j][i] = iq[i];
      g.beta[j][i] = static_cast<float>(std::atan2(id[j], iq[i]) * 180.0 / 3.14159265358979);
      g.psi_d[j][i] = psi_d[j][i];
      g.psi_q[j][i] = psi_q[j][i];
      g.torque[j][i] = torque[j][i];
    }
  }
  return g;
}

PsidqTableInputs small_inputs() {
  PsidqTableInputs in;
  in.pole_pairs = 2;
  in.windings = 3;
  in.length_mm = 100.0;
  in.psi_magn0 = 0.1;
  return in;
}

TEST_F(PsidqTables, TheNoLoadBlockListsEveryWindingAtTheRunsCurrent) {
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  t.key_count = 2;
  t.keys[0] = 1;
  t.keys[1] = -2;
  t.phases[0] = 0.0f;
  t.phases[1] = 120.5f;
  write_psidq_noload_block(unit, 10.0f);
  EXPECT_EQ(written(), reference("psidq_noload.txt"));
  EXPECT_FLOAT_EQ(t.amplitude[1], 10.0f);
}

// Psi_q at Iq = 0 prints 0, whatever the loop returned; the points of zero current take Ld
// and Lq by the fill rules; both tables list the same points, a blank line after each column.
TEST_F(PsidqTables, BothTablesMatchTheReferenceAndTheLastPointGivesTheMachinesLdLq) {
  PsidqGrid g = small_grid();
  write_psidq_tables(unit, g, small_inputs(), 1);
  const std::string want = reference("psidq_tables.txt");
  const std::string got = written();
  ASSERT_GE(got.size(), want.size()) << got;
  EXPECT_EQ(got.substr(0, want.size()), want) << quelm::test::file_difference(got, want);
  EXPECT_FLOAT_EQ(g.psi_q[0][0], 0.0f);
  const calc::CalcResultValues& r = *state().calc.result_values;
  EXPECT_NEAR(r.ld, 0.0005 * 100, 1e-6);
  EXPECT_NEAR(r.lq, 0.002 * 100, 1e-6);
  const calc::IdentGrid& ig = *state().calc.ident_grid;
  EXPECT_NEAR(ig.ld[1][1], 0.05, 1e-6);
  EXPECT_NEAR(ig.magnet_flux[1], 0.1 * 100, 1e-5);
}

// A linear isotropic machine: psi_d = psi_m + L id, psi_q = L iq over a 3 x 4 grid (Id -30..0,
// Iq 0..20). The splines keep the constant inductance at the zero-current points.
TEST(PsidqDerivation, ConstantInductancesStayConstantOverTheGrid) {
  constexpr double kL = 0.0004, kPsiM = 0.08;
  PsidqGrid g;
  g.n_q = 3;
  g.n_d = 4;
  g.scale = 36.0;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 3; ++i) {
      const auto cj = static_cast<std::size_t>(j), ri = static_cast<std::size_t>(i);
      const double id = -30.0 + 10.0 * j, iq = 10.0 * i;
      g.id[cj][ri] = static_cast<float>(id);
      g.iq[cj][ri] = static_cast<float>(iq);
      g.psi_d[cj][ri] = static_cast<float>(kPsiM + kL * id);
      g.psi_q[cj][ri] = static_cast<float>(kL * iq);
      g.torque[cj][ri] = static_cast<float>(1.5 * 2 * kPsiM * iq * 100.0);
    }
  }
  PsidqTableInputs in;
  in.pole_pairs = 2;
  in.windings = 3;
  in.length_mm = 100.0;
  in.psi_magn0 = kPsiM;
  PsidqGrid::Table sim{};
  derive_psidq_inductances(g, in, sim);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 3; ++i) {
      const auto cj = static_cast<std::size_t>(j), ri = static_cast<std::size_t>(i);
      EXPECT_NEAR(g.ld[cj][ri], kL, 1e-3 * kL) << "row " << i << " column " << j;
      EXPECT_NEAR(g.lq[cj][ri], kL, 1e-3 * kL) << "row " << i << " column " << j;
    }
    EXPECT_NEAR(g.psi_magn[2], kPsiM, 1e-7);
  }
  // The simulated torque of a point: (m/2) p (psi_d iq - psi_q id) = 3 psi_m iq here.
  EXPECT_NEAR(sim[1][2], 3 * kPsiM * 20, 1e-5);
}

// With all d currents nonzero every row takes the no-load flux linkage.
TEST(PsidqDerivation, WithoutAZeroDColumnEveryRowTakesTheNoLoadFlux) {
  PsidqGrid g = small_grid();
  for (auto& col : g.id)
    for (float& v : col)
      if (v == 0.0f) v = -5.0f;
  PsidqTableInputs in = small_inputs();
  in.psi_magn0 = 0.123;
  PsidqGrid::Table sim{};
  derive_psidq_inductances(g, in, sim);
  EXPECT_FLOAT_EQ(g.psi_magn[0], 0.123f);
  EXPECT_FLOAT_EQ(g.psi_magn[1], 0.123f);
}

}  // namespace
}  // namespace psid_psiq_tables_test
}  // namespace quelm::calc
