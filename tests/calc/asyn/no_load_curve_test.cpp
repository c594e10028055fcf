// The no-load curve: the placement of the further points by the bends of the curve, and the
// curve of a linear coil model through the field calculation with its result file.
#include "calc/asyn/no_load_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/ac_models.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"
#include "model/windings/winding_tables.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace no_load_curve_test {
namespace {

// Currents and fluxes of the 11 levels of a curve that is linear up to level 6 and flat after.
void saturating(std::vector<double>& i, std::vector<double>& psi) {
  for (int k = 1; k <= 11; ++k) {
    const double f = k == 1 ? 0.01 : (k - 1) / 10.0;
    i.push_back(10.0 * f);
    psi.push_back(f <= 0.5 ? f : 0.5 + 0.2 * (f - 0.5));
  }
}

TEST(NoLoadCurve, FurtherPointsGoWhereTheCurveBends) {
  std::vector<double> i, psi;
  saturating(i, psi);
  std::vector<int> shares;
  EXPECT_EQ(calc::no_load_further_factors(i, psi, 0, shares).size(), 11u);
  const std::vector<float> f = calc::no_load_further_factors(i, psi, 20, shares);
  ASSERT_EQ(f.size(), 31u);
  // The only bend is between the slopes of intervals 5 and 6: it takes all points.
  int sum = 0;
  for (int n : shares) sum += n;
  EXPECT_EQ(sum, 20);
  EXPECT_EQ(shares[5], 20) << shares[0] << shares[4];
  // Stored order: levels with their intervals' points between them, rising.
  for (std::size_t k = 1; k < f.size(); ++k) EXPECT_GT(f[k], f[k - 1]) << k;
  // A straight line has no bend: the points are spread evenly (2 per interval).
  // (currents and fluxes exact in binary, so that every slope is exactly 2)
  const std::vector<double> ci = {0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<double> line;
  for (double x : ci) line.push_back(2.0 * x);
  EXPECT_EQ(calc::no_load_further_factors(ci, line, 20, shares).size(), 31u);
  for (int n : shares) EXPECT_EQ(n, 2);
  // In interval 1 the further points start below the first level.
  EXPECT_NEAR(calc::no_load_further_factors(ci, line, 20, shares)[1], 0.000999999 + 0.1 / 3, 1e-6);
}

// A coil of 20 turns in air fed with 10 A (one phase), solved linearly; its winding key and the
// density of its first side.
struct Coil {
  int wb = 0;
  int side = 0;
  float j = 0.0f;
};

Coil linear_coil() {
  reset_state();
  const std::vector<double> xs = test::grid_lines({0.0, 0.03, 0.04, 0.08, 0.09, 0.12}, 0.01);
  const std::vector<double> ys = test::grid_lines({0.0, 0.04, 0.06, 0.1}, 0.01);
  const test::Model m = test::grid_model(xs, ys, {{1.0f}, {1.0f}, {1.0f}}, [](double x, double y) {
    if (y < 0.04 || y > 0.06) return 0;
    if (x > 0.03 && x < 0.04) return 1;
    if (x > 0.08 && x < 0.09) return 2;
    return 0;
  });
  const int wb = test::winding({{m.se[1], 1}, {m.se[2], -1}}, 20.0f);
  auto& d = model::db();
  d.wb_table.cur_re[static_cast<std::size_t>(wb)] = 10.0f;
  const float j = 20.0f * 10.0f / 2e-4f;
  d.se_table.curd_re[static_cast<std::size_t>(m.se[1])] = j;
  d.se_table.curd_re[static_cast<std::size_t>(m.se[2])] = -j;
  test::set_linear_magnetostatic(kCoordCartesian);
  return {wb, m.se[1], j};
}

std::vector<std::string> file_lines(const std::string& file) {
  std::ifstream f(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(f, l);) lines.push_back(l);
  return lines;
}

// The linear curve runs to 10 A; the sources are left at the relative no-load current.
TEST(NoLoadCurve, LinearCoilGivesAStraightCurveAndLeavesHalfTheSources) {
  const Coil coil = linear_coil();
  const int wb = coil.wb;
  const float j = coil.j;
  auto& d = model::db();
  quelm::test::ScratchDir dir;
  calc::NoLoadInput in;
  in.points = 10;
  in.i0_rel = 0.5f;
  in.symmetry = 0;
  const std::string file = dir.file("nlc.txt");
  ASSERT_EQ(calc::calc_noloadcrv(in, file), 0);
  EXPECT_FLOAT_EQ(d.se_table.curd_re[static_cast<std::size_t>(coil.side)], 0.5f * j);
  EXPECT_FLOAT_EQ(d.wb_table.cur_re[static_cast<std::size_t>(wb)], 5.0f);
  const std::vector<std::string> lines = file_lines(file);
  std::string all;
  for (const std::string& l : lines) all += l + "|\n";
  ASSERT_EQ(lines.size(), 11u + 11u) << all;
  EXPECT_EQ(lines[0], " Dies ist die Ergebnisdatei der Leerlaufrechnung fr ASYN");
  EXPECT_EQ(lines[3], " Number of curve points: ");
  EXPECT_EQ(lines[4], "          11");
  char key[16];
  std::snprintf(key, sizeof key, " %11d", wb);
  EXPECT_EQ(lines[7], key);
  EXPECT_EQ(lines[9], "    winding key        current [A]         flux [VS/m]");
  EXPECT_EQ(lines[11].substr(0, 15), "              1");
  // current 10 A at the last point; the flux grows linearly with the current.
  double i_last = 0, psi_last = 0, i_first = 0, psi_first = 0;
  std::istringstream(lines[11]) >> i_first >> i_first >> psi_first;
  std::istringstream(lines[21]) >> i_last >> i_last >> psi_last;
  EXPECT_NEAR(i_first, 0.1, 1e-4);  // the first level: 1 % of the current
  EXPECT_NEAR(i_last, 10.0, 1e-4);
  EXPECT_GT(psi_last, 0.0);
  // 5 A at the sixth level: half the flux (five decimals written).
  double i_mid = 0, psi_mid = 0;
  std::istringstream(lines[16]) >> i_mid >> i_mid >> psi_mid;
  EXPECT_NEAR(i_mid, 5.0, 1e-4);
  EXPECT_NEAR(psi_last, 2.0 * psi_mid, 2e-5);
}

// The generated winding's phase currents and current are scaled with the sources: the model is
// left at the relative no-load current in both, so that a winding file written or coil sides
// defined again afterwards carry the currents of the solution.
TEST(NoLoadCurve, GeneratedWindingIsLeftAtTheRelativeNoLoadCurrent) {
  const Coil coil = linear_coil();
  model::WindingState& w = model::windings();
  w.saved.num_saved_wdgs = 2;
  w.saved.sw_cur1[0] = 10.0f;
  w.saved.sw_cur2[0] = -4.0f;
  w.saved.sw_cur1[1] = 6.0f;  // not a phase of the one-phase curve: kept
  w.gen.current = 10.0f;
  quelm::test::ScratchDir dir;
  calc::NoLoadInput in;
  in.i0_rel = 0.5f;
  in.phases = 1;
  ASSERT_EQ(calc::calc_noloadcrv(in, dir.file("nlc.txt")), 0);
  EXPECT_FLOAT_EQ(w.saved.sw_cur1[0], 5.0f);
  EXPECT_FLOAT_EQ(w.saved.sw_cur2[0], -2.0f);
  EXPECT_FLOAT_EQ(w.saved.sw_cur1[1], 6.0f);
  EXPECT_FLOAT_EQ(w.gen.current, 5.0f);
  EXPECT_FLOAT_EQ(model::db().wb_table.cur_re[static_cast<std::size_t>(coil.wb)], 5.0f);
}

// With one phase its own curve places the further points: N = 20 gives 21 rows of phase 1, the
// current rising from 1 % to the full 10 A.
TEST(NoLoadCurve, OnePhasePlacesTheFurtherPointsByItsOwnCurve) {
  linear_coil();
  quelm::test::ScratchDir dir;
  calc::NoLoadInput in;
  in.points = 20;
  in.phases = 1;
  const std::string file = dir.file("nlc.txt");
  ASSERT_EQ(calc::calc_noloadcrv(in, file), 0);
  const std::vector<std::string> lines = file_lines(file);
  ASSERT_EQ(lines.size(), 11u + 21u);
  double previous = -1.0;
  for (std::size_t k = 11; k < lines.size(); ++k) {
    int key = 0;
    double i = 0.0, psi = 0.0;
    std::istringstream(lines[k]) >> key >> i >> psi;
    EXPECT_EQ(key, 1) << lines[k];
    EXPECT_GT(i, previous) << lines[k];
    previous = i;
  }
  EXPECT_NEAR(previous, 10.0, 1e-4);
}

// A result file that cannot be opened ends the command before any solution, sources as they
// were; a field solution that fails makes the command fail once the file is written.
TEST(NoLoadCurve, FailuresAreReportedAndTheFileOfAFailedRunIsStillWritten) {
  const Coil coil = linear_coil();
  const test::AcMessages& shown = test::install_ac_messages();
  quelm::test::ScratchDir dir;
  calc::NoLoadInput in;
  in.i0_rel = 0.5f;
  EXPECT_NE(calc::calc_noloadcrv(in, dir.file("missing/nlc.txt")), 0);
  EXPECT_TRUE(shown.shown(" Result file of the no-load curve cannot be opened"));
  EXPECT_FLOAT_EQ(model::db().se_table.curd_re[static_cast<std::size_t>(coil.side)], coil.j);
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing/nlc.txt")));

  // A time-harmonic run without a frequency or motion solves nothing: every point fails.
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 0.0f;
  const std::string file = dir.file("nlc.txt");
  EXPECT_NE(calc::calc_noloadcrv(in, file), 0);
  EXPECT_TRUE(shown.shown(" A field solution of the no-load curve failed"));
  const std::vector<std::string> lines = file_lines(file);
  ASSERT_EQ(lines.size(), 11u + 11u);
  EXPECT_EQ(lines[9], "    winding key        current [A]         flux [VS/m]");
}

}  // namespace
}  // namespace no_load_curve_test
}  // namespace quelm::magstat
