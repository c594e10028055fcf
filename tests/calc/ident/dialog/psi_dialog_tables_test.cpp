// The result tables of the interactive flux-linkage identification against their gfortran
// reference (tests/fixtures/identdialog/psi_dialog_tables.f90), the fill-in of the points on
// the axes, and the no-load curve completed to one period.
#include "calc/ident/dialog/psi_dialog_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/ident/dialog/psi_noload.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace psi_dialog_tables_test {
namespace {

// Rows Id (first index), columns Iq.
IdentGrid grid_of(const std::vector<float>& ids, const std::vector<float>& iqs,
                  const std::vector<std::vector<float>>& psi_d,
                  const std::vector<std::vector<float>>& psi_q,
                  const std::vector<std::vector<float>>& torque) {
  IdentGrid g;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (std::size_t j = 0; j < iqs.size(); ++j) {
      g.grid_id[i][j] = ids[i];
      g.grid_iq[i][j] = iqs[j];
      g.grid_angle[i][j] = static_cast<float>(std::atan2(ids[i], iqs[j]) * 180.0 / 3.14159265358979);
      g.grid_psi_d[i][j] = psi_d[i][j];
      g.grid_psi_q[i][j] = psi_q[i][j];
      g.grid_torque[i][j] = torque[i][j];
    }
  }
  return g;
}

PsiDialogInputs inputs(int rows, int cols) {
  PsiDialogInputs in;
  in.n_rows = rows;
  in.n_iq = cols;
  in.pole_pairs = 2;
  in.windings = 3;
  in.arm_length = 100.0;
  in.imax = 10.0;
  return in;
}

TEST(PsiDialogTables, BothTablesAsTheReferenceWritesThem) {
  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("run.BCH"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  IdentGrid g = grid_of({-10, 0}, {0, 10}, {{0.09f, 0.095f}, {0.1f, 0.1f}},
                        {{0.001f, 0.02f}, {0.0f, 0.02f}}, {{5, 50}, {0, 60}});
  const PsiDialogResult r = psi_dialog_tables(unit, g, inputs(2, 2));
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
  EXPECT_EQ(quelm::test::read_file(dir.file("run.BCH")),
            quelm::test::read_file(quelm::test::fixture("identdialog/psi_dialog_tables.txt")));
  // The d-axis point: psi_q and torque 0, Lq the largest, Ld from the next column.
  EXPECT_EQ(g.grid_psi_q[0][0], 0.0f);
  EXPECT_EQ(g.grid_torque[0][0], 0.0f);
  EXPECT_FLOAT_EQ(r.lq[0][0], 0.002f);
  EXPECT_FLOAT_EQ(r.ld[0][0], r.ld[0][1]);
  // The q-axis point: the magnet flux of its column, Ld the mean.
  EXPECT_TRUE(r.q_axis_found);
  EXPECT_FLOAT_EQ(r.psi_magn[1], 0.1f);
  EXPECT_FLOAT_EQ(r.ld[1][1], r.ld_mean);
}

TEST(PsiDialogTables, AnIqOfZeroBetweenTwoColumnsTakesTheLqOfThePreviousOne) {
  IdentGrid g = grid_of({-10, 0}, {-10, 0, 10}, {{0.09f, 0.09f, 0.09f}, {0.1f, 0.1f, 0.1f}},
                        {{-0.03f, 0.0f, 0.02f}, {-0.03f, 0.0f, 0.02f}},
                        {{-40, 0, 50}, {-60, 0, 60}});
  const PsiDialogResult r = psi_dialog_tables(0, g, inputs(2, 3));
  EXPECT_FLOAT_EQ(r.lq[0][0], 0.003f);
  EXPECT_FLOAT_EQ(r.lq[0][1], 0.003f);  // the previous column's
  EXPECT_FLOAT_EQ(r.lq[0][2], 0.002f);
}

TEST(PsiDialogTables, WithoutAQAxisPointTheMagnetFluxIsTheNoLoadOne) {
  IdentGrid g = grid_of({-10, -5}, {0, 10}, {{0.09f, 0.095f}, {0.1f, 0.1f}},
                        {{0.0f, 0.02f}, {0.0f, 0.02f}}, {{0, 50}, {0, 60}});
  PsiDialogInputs in = inputs(2, 2);
  in.psi_noload = 0.11f;
  const PsiDialogResult r = psi_dialog_tables(0, g, in);
  EXPECT_FALSE(r.q_axis_found);
  EXPECT_FLOAT_EQ(r.psi_magn[0], 0.11f);
  EXPECT_FLOAT_EQ(r.psi_magn[1], 0.11f);
}

TEST(PsiDialogTables, SmallCurrentsAndAnglesGoToZero) {
  // 0.4 % of the reference magnitude (0.04 A of 10 A) snaps to the axis, so does the 0.001 A
  // next to the q axis; an angle below 0.01 degree is written as 0.
  IdentGrid g = grid_of({0.04f, 0.001f}, {10}, {{0.1f}, {0.1f}}, {{0.02f}, {0.02f}},
                        {{60}, {60}});
  g.grid_angle[1][0] = 0.005f;
  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("run.BCH"), io::kFormText, io::kModeNew, unit);
  psi_dialog_tables(unit, g, inputs(2, 1));
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
  const std::string text = quelm::test::read_file(dir.file("run.BCH"));
  EXPECT_EQ(g.grid_id[0][0], 0.0f);
  EXPECT_EQ(g.grid_id[1][0], 0.0f);
  EXPECT_EQ(text.find("E-02\t  10.00    "), std::string::npos) << text;
  EXPECT_NE(text.find("\n  0.000    \t  10.00    \t  0.000    \t 0.1000    "), std::string::npos)
      << text;
}

TEST(PsiNoload, AHalfPeriodRunIsContinuedAntiperiodically) {
  struct Case { std::vector<double> x; double period; std::size_t samples; } cases[] = {
      {{0, 30, 60, 90, 120, 150}, 360, 11},         // half a period: 2N - 1
      {{0, 60, 120, 180, 240, 300, 360}, 360, 7},  // the whole period: N
  };
  for (const Case& c : cases) {
    std::vector<double> x = c.x, y;
    for (double v : c.x) y.push_back(std::cos(v * 3.14159265358979 / 180.0) + 0.1 * v);
    const std::vector<double> y0 = y;
    psi_noload_complete(x, y, c.period);
    ASSERT_EQ(x.size(), c.samples);
    EXPECT_EQ(x.back(), c.period);
    EXPECT_EQ(y.back(), y.front());
    if (c.samples > c.x.size()) {
      for (std::size_t k = 1; k + 1 < c.x.size(); ++k) {
        EXPECT_EQ(y[c.x.size() - 1 + k], -y0[k]);
        EXPECT_EQ(x[c.x.size() - 1 + k], c.x.back() + c.x[k]);
      }
    }
  }
}

TEST(PsiNoload, TheFluxAndPhaseOfACosineCurve) {
  // psi = 0.5 cos(x - 30 degrees) per winding over the period, 100 mm: 0.005 per mm.
  std::vector<double> x;
  std::vector<std::vector<double>> flux(3);
  for (int k = 0; k <= 36; ++k) {
    x.push_back(10.0 * k);
    for (int w = 0; w < 3; ++w)
      flux[static_cast<std::size_t>(w)].push_back(
          0.5 * std::cos((10.0 * k - 30.0 - 120.0 * w) * 3.14159265358979 / 180.0));
  }
  const PsiNoloadRef r = psi_noload_reference(x, flux, 360.0, 314.159, 100.0, 17);
  EXPECT_NEAR(r.psi, 0.005, 1e-5);
  EXPECT_GE(r.phase, 0.0);
  EXPECT_LT(r.phase, 2 * 3.14159265358979);
}

}  // namespace
}  // namespace psi_dialog_tables_test
}  // namespace quelm::calc
