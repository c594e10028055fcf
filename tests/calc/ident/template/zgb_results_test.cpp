// What a solved operating point and the load tables give the user: the load-table block and
// the Ld/Lq result table against their gfortran reference, the drawing's vectors (the IE
// arrow without a main reactance) and whether anything is drawn, and "zgbild.m" run by
// Octave.
#include "calc/ident/template/zgb_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "calc/ident/template/ld_lq_result_table.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "load_table_builders.h"

namespace quelm::calc {
namespace zgb_results_test {
namespace {

using namespace load_table_test;

// Checks the output side of the load calculation with fixed inputs instead of a solver run.
// Hand-filled ZgbResult values go to the text block, the arrows and the Octave script, and a 2 by
// 2 set of LoadTables goes to the result table. The table writer also depends on the global
// machine data, so the machine has to be set before each write. Text is compared through a report
// unit in a scratch directory, and drawing through the calls recorded by the graphics fixture.
float fi(int i) { return static_cast<float>(i); }

// The tables of tests/fixtures/ldlqide/report_lines.f90 (subroutine fill).
LoadTables reference_tables() {
  LoadTables t;
  t.resize(2, 2);
  t.first_beta = -45.0f;
  t.last_beta = 0.0f;
  t.currents = {0.0f, 150.0f};
  // Both indices count from 1, and LoadTables::at turns the pair into a position in the flat
  // arrays. Unequal steps in i and j make swapped indices visible: ld is 1.86e-5 at (1, 2) but
  // 1.78e-5 at (2, 1).
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) {
      const std::size_t x = LoadTables::at(i, j);
      t.ld[x] = 2.0e-5f - 1.0e-6f * fi(i) - 2.0e-7f * fi(j);
      t.lq[x] = 3.5e-5f - 5.0e-7f * fi(i) - 3.0e-7f * fi(j);
      t.lhd[x] = 1.6e-5f - 1.0e-6f * fi(i) - 1.0e-7f * fi(j);
      t.lhq[x] = 3.0e-5f - 4.0e-7f * fi(i) - 2.5e-7f * fi(j);
      t.m[x] = 1.0e-7f * fi(i) - 3.0e-8f * fi(j);
      t.mh[x] = 5.0e-8f * fi(i) + 1.0e-8f * fi(j);
      t.ie[x] = 180.0f + 2.5f * fi(i) - 1.25f * fi(j);
      t.ieq[x] = 1.5f * fi(i) - 0.75f * fi(j);
      t.bp[x] = 0.8f + 0.01f * fi(i) - 0.02f * fi(j);
      t.lsd1[x] = 4.0e-6f + 1.0e-7f * fi(i);
      t.lsq1[x] = 5.0e-6f - 1.0e-7f * fi(j);
    }
  return t;
}

// Eleven doubles in a row are matched by position alone, so two swapped arguments still compile;
// keep the order of the parameters and of the calls in step.
ZgbResult result(double u1, double i1, double r1, double up, double xhd, double xhq,
                 double x1s, double beta, double phi, double urd, double urq, int steps) {
  ZgbResult r;
  r.u1 = u1;
  r.i1 = i1;
  r.r1 = r1;
  r.up = up;
  r.xhd = xhd;
  r.xhq = xhq;
  r.x1s = x1s;
  r.beta = beta;
  r.phi = phi;
  r.urd = urd;
  r.urq = urq;
  r.steps = steps;
  return r;
}

void set_table_machine(float a, float length, float speed, float skew, int sections) {
  // This helper takes the length before the speed, set_load_machine the speed before the length.
  // It runs first so that the branch count and skew values written below are the ones that stay.
  set_load_machine(speed, length);
  MachineParam& mp = *state().base.machine;
  mp.num_par_wdgs = a;
  mp.skew_angle = skew;
  mp.nskew = sections;
}

// Both blocks and both tables go to one report and are compared with the fixture as a whole, so
// the order of the writes is part of the expected text. The second block covers zero Up and Xhd
// with negative angles, the second table a zero length with a negative speed.
TEST(ZgbReports, TheBlocksAndTablesMatchTheGfortranReference) {
  quelm::test::ScratchDir dir;
  ReportFile report(dir);
  set_load_machine();
  write_zgb_results(1.0, result(400, 50, 0.12, 350, 1.5, 2.5, 0.3, -0.5, 0.3, 300, 110, 17),
                    report.unit());
  write_zgb_results(-1.0,
                    result(231.5, 12.25, 0.5, 0, 0, 0.75, 0.05, -2.2, -2.9, -4.5, -7.25, 32001),
                    report.unit());
  const LoadTables t = reference_tables();
  set_table_machine(2.0f, 120.0f, 25.0f, 7.5f, 3);
  write_ld_lq_results(t, 3, report.unit());
  set_table_machine(1.0f, 0.0f, -10.0f, 0.0f, 1);
  write_ld_lq_results(t, 3, report.unit());
  EXPECT_EQ(quelm::test::file_difference(
                report.text(),
                quelm::test::read_file(quelm::test::fixture("ldlqide/report_lines.txt"))),
            "");
}

// The value rows of a result table.
std::vector<std::string> table_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("  0.", 0) == 0 || line.rfind(" -0.", 0) == 0) rows.push_back(line);
  return rows;
}

TEST(ZgbReports, WithoutIronLengthTheTableIsPerMetre) {
  quelm::test::ScratchDir dir;
  const LoadTables t = reference_tables();
  std::string per_length, per_metre;
  for (float length : {1000.0f, 0.0f, -5.0f}) {
    ReportFile report(dir, "table.txt");
    set_table_machine(1.0f, length, 25.0f, 0.0f, 0);
    write_ld_lq_results(t, 3, report.unit());
    const std::string text = report.text();
    EXPECT_EQ(text.find("l = ") != std::string::npos, length > 0.0f) << length;
    EXPECT_EQ(text.find("Up [V/m]rms U1 [V/m]rms U1 [V/m]rms") != std::string::npos,
              length <= 0.0f)
        << length;
    (length > 0.0f ? per_length : per_metre) = text;
  }
  // 1000 mm and per metre give the same numbers.
  EXPECT_EQ(table_rows(per_length), table_rows(per_metre));
  // Two empty lists would also compare equal, so the count is checked too: one row for each of the
  // 2 * 2 table points.
  EXPECT_EQ(table_rows(per_metre).size(), 4u);
}

TEST(ZgbReports, WithoutAReportFileTheLinesGoToStandardError) {
  set_table_machine(1.0f, 100.0f, 25.0f, 0.0f, 0);
  const LoadTables t = reference_tables();
  testing::internal::CaptureStderr();
  // Unit 0 sends the lines to standard error, whereas the negative unit further down suppresses
  // them. Each capture has to be fetched before the next one starts.
  write_ld_lq_results(t, 3, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("***** LD-LQ-Bestimmung *****\nAnzahl paralleler Wicklungszweige a=", 0), 0u);
  EXPECT_EQ(table_rows(err).size(), 4u);
  testing::internal::CaptureStderr();
  write_ld_lq_results(t, 3, -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ZgbReports, WithoutMainReactanceTheIeArrowHasNoLength) {
  struct Case {
    // The limit lies between 1e-16, which still gives no arrow, and 1e-15, which does. Below it
    // the end point must be exactly zero, not merely small.
    double xhd;
    bool arrow;
  } cases[] = {{1e-17, false}, {1e-16, false}, {-1e-16, false}, {1e-15, true}, {0.8, true}};
  for (const Case& c : cases) {
    const ZgbResult r = result(230, 40, 0.1, 150, c.xhd, 1.2, 0.2, 0.4, 0.6, 160, 30, 1);
    const ZgbVectors v = zgb_vectors(r);
    EXPECT_EQ(v[9].x1 != 0.0 || v[9].y1 != 0.0, c.arrow) << c.xhd;
    // The third vector never has a length.
    EXPECT_EQ(v[2].x1, 0.0);
    EXPECT_EQ(v[2].y1, 0.0);
  }
}

TEST(ZgbReports, ScalingGivesVoltagesAndCurrentsEachTheLargestCoordinateOne) {
  const ZgbResult r = result(230, 40, 0.1, 150, 0.8, 1.2, 0.2, 0.4, 0.6, 160, 30, 1);
  ZgbVectors v = zgb_vectors(r);
  scale_zgb_vectors(v, r);
  // The first eight vectors are voltages and the rest currents. Each group has its own scale, so
  // the largest absolute coordinate is found separately for the two, over start and end points
  // alike.
  double voltages = 0.0, currents = 0.0;
  for (int k = 0; k < kZgbVectors; ++k) {
    const ZgbVector& a = v[static_cast<std::size_t>(k)];
    const double e = std::max({std::fabs(a.x0), std::fabs(a.y0), std::fabs(a.x1), std::fabs(a.y1)});
    (k < 8 ? voltages : currents) = std::max(k < 8 ? voltages : currents, e);
  }
  EXPECT_NEAR(voltages, 1.0, 1e-12);
  EXPECT_NEAR(currents, 1.0, 1e-12);
  EXPECT_NEAR(v[0].y1, 1.0, 1e-12);  // U1 is the longest voltage here
}

class ZgbDrawing : public grf::test::KernelTest {};

TEST_F(ZgbDrawing, ArrowsAreDrawnOnlyWithGraphicsOn) {
  const ZgbResult r = result(230, 40, 0.1, 150, 0.8, 1.2, 0.2, 0.4, 0.6, 160, 30, 1);
  grf::view().graphics_on = 0;
  // Calls recorded before this point are dropped, so an empty list proves that the drawing itself
  // issued none.
  calls.clear();
  draw_zgb_vectors(r);
  EXPECT_TRUE(calls.empty());
  grf::view().graphics_on = 1;
  draw_zgb_vectors(r);
  int moves = 0;
  for (const std::string& c : calls) moves += c.rfind("move ", 0) == 0 ? 1 : 0;
  EXPECT_GE(moves, 8);
}

TEST(ZgbReports, TheResultFileHoldsTheEffectiveValuesAndRunsInOctave) {
  quelm::test::ScratchDir dir;
  // The script is written to the current directory, so the scratch directory has to be entered
  // before gen_zgbild_m_file runs.
  dir.enter();
  // Octave prints this line only if zgbild.m runs zgbild_in.m after setting its variables, which
  // ties the two scripts together.
  quelm::test::write_file(dir.file("zgbild_in.m"), "printf('%.4f %.4f %.4f\\n', U1, I1, phi);\n");
  const ZgbResult r = result(400.0, 50.0, 0.5, 282.842712, 1.5, 2.5, 0.25, -0.5, 0.3, 300, 110, 9);
  ASSERT_EQ(gen_zgbild_m_file(r), 0);
  const std::string text = quelm::test::read_file(dir.file("zgbild.m"));
  // Voltages and the current are divided by sqrt(2), for example 400 / 1.41421 = 282.842712, while
  // resistance, reactances and angles stay as they are. The digits 0.300000012 show that phi
  // passes through single precision; -0.5 is exact there and shows nothing.
  const std::string head =
      "Up =   0.200000000E+03;\n"
      "U1 =   0.282842712E+03;\n"
      "Urd =   0.212132034E+03;\n"
      "Urq =   0.777817459E+02;\n"
      "I1 =   0.353553391E+02;\n"
      "R1 =   0.500000000E+00;\n"
      "Xhd =   0.150000000E+01;\n"
      "Xhq =   0.250000000E+01;\n"
      "Xsigma =   0.250000000E+00;\n"
      "beta =  -0.500000000E+00;\n"
      "phi =   0.300000012E+00;\n"
      "\n\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // A missing Octave fails the test instead of skipping it.
  ASSERT_EQ(std::system("command -v octave-cli > /dev/null 2>&1"), 0)
      << "octave-cli is missing (scripts/setup installs it)";
  const std::string out = dir.file("octave.txt");
  // Octave starts inside the scratch directory so that it finds zgbild_in.m, and its error output
  // joins the same file, which the failure message prints.
  const std::string cmd = "cd " + dir.path().string() +
                          " && octave-cli --quiet --no-window-system zgbild.m > " + out + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << quelm::test::read_file(out);
  EXPECT_EQ(quelm::test::read_file(out).rfind("282.8427 35.3553 0.3000\n", 0), 0u)
      << quelm::test::read_file(out);
}

}  // namespace
}  // namespace zgb_results_test
}  // namespace quelm::calc
