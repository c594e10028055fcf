// The force along the air path to result files: the interval means of the normal force density
// against the analytic integral of a uniform field, the layout of the result file, the steps
// without a file, and the trapezoid integration on partial ranges.
#include "qsl/airgap/air_path_force.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/errors.h"
#include "calc/grid_model.h"
#include "qsl/qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace air_path_force_test {

constexpr double kMu0 = 1.2566370614359173e-6;
constexpr double kPi = 3.14159265358979323846;
constexpr double kB = 0.8;  // uniform flux density along x (T)

struct Row {
  int k = 0;
  double angle = 0, fn = 0, ft = 0, radius_mm = 0;
};

// The interval rows of the last block of a result file.
std::vector<Row> last_block(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("POSITION") != std::string::npos) rows.clear();
    Row r;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf", &r.k, &r.angle, &r.fn, &r.ft,
                    &r.radius_mm) == 5)
      rows.push_back(r);
  }
  return rows;
}

// Air in the cells of x 10 ... 30 mm, iron (reluctivity 0.01) from 30 to 40 mm; y 0 ... 40 mm;
// A = B·y gives the flux density (B, 0), normal to the iron surface x = 30 mm.
class AirPathForce : public test::QslFixture {
 protected:
  void SetUp() override {
    test::QslFixture::SetUp();
    control().coord_system = kCoordCartesian;
    evals::test::Grid g;
    g.nx = 3;
    g.ny = 4;
    g.x0 = 0.01;
    g.x1 = 0.04;
    g.y0 = 0.0;
    g.y1 = 0.04;
    g.cell_se = [](int i, int) { return i == 2 ? 1 : 0; };
    grid = evals::test::make_grid(g);
    evals::test::set_material(grid.se_keys[1], 0.01f);
    evals::test::set_potential([](double, double y) { return kB * y; });
  }
  // The mean normal pull B²/2μ0 · x_s/|p| over the surface x = x_s between the rays at the
  // angles (degrees), per length of the chord on the circle of radius R.
  static double expected_fn(double xs, double a0, double a1, double radius) {
    const double p0 = a0 * kPi / 180.0, p1 = a1 * kPi / 180.0;
    const double integral =
        kB * kB / (2.0 * kMu0) * xs * (std::asinh(std::tan(p1)) - std::asinh(std::tan(p0)));
    return integral / (2.0 * radius * std::sin((p1 - p0) / 2.0));
  }
  std::string run_steps(int method, int component_mode, float end = 40.0f) {
    EXPECT_EQ(calcfr_init("force.res", 0, method, 0.012f, 0.035f, 0.03f, 10.0f, 0.0f,
                          end, component_mode, 1.0f, 5.0f, 1.0f),
              1);
    EXPECT_EQ(calcfr_step(12.5f), 1);
    EXPECT_EQ(calcfr_close(), 1);
    return quelm::test::read_file("force.res");
  }
  evals::test::GridModel grid;
};

TEST_F(AirPathForce, IntervalMeansMeetTheAnalyticPullOnTheSurface) {
  // The element flux density and the flux density at the nodes agree for a uniform field.
  for (int method : {1, 2}) {
    const std::vector<Row> rows = last_block(run_steps(method, 0));
    ASSERT_EQ(rows.size(), 5u) << method;
    for (int k = 1; k <= 4; ++k) {
      const Row& r = rows[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(r.k, k);
      EXPECT_DOUBLE_EQ(r.angle, 10.0 * (k - 1));
      const double fn = expected_fn(0.03, 10.0 * (k - 1), 10.0 * k, 0.03);
      EXPECT_NEAR(r.fn, fn, 1e-3 * fn) << method << " " << k;
      EXPECT_EQ(r.ft, 0.0);
      EXPECT_DOUBLE_EQ(r.radius_mm, 30.0);
    }
    // The closing line repeats the first interval's value at the end angle.
    EXPECT_EQ(rows[4].k, 5);
    EXPECT_DOUBLE_EQ(rows[4].angle, 40.0);
    EXPECT_DOUBLE_EQ(rows[4].fn, rows[0].fn);
  }
}

TEST_F(AirPathForce, TheResultFileHasItsHeaderAndOneBlockPerStep) {
  qsl_state().build_date = "Dec 19 2026, 12:00:00";
  ASSERT_EQ(calcfr_init("force.res", 0, 1, 0.012f, 0.035f, 0.03f, 10.0f, 0.0f, 4.0f, 0, 1.0f,
                        5.0f, 1.0f),
            1);
  ASSERT_EQ(calcfr_step(2.5f), 1);
  ASSERT_EQ(calcfr_step(5.0f), 1);
  ASSERT_EQ(calcfr_close(), 1);
  EXPECT_EQ(calcfr_close(), 0);
  // (end - start)/step below one half: only the closing line, with the start angle and zeros.
  const std::string block =
      "        X [DEGR]     FN [N/m2]    FT [N/m2]    Radius [mm]\n\n"
      "  1            0            0            0           30\n";
  EXPECT_EQ(quelm::test::read_file("force.res"),
            "QUELM Version: DEV Dec 19 2026, 12:00:00\n\n\n POSITION [DEGR]   2.5\n\n" + block +
                "\n POSITION [DEGR]   5\n\n" + block + "\n");
}

TEST_F(AirPathForce, WithoutAResultFileAStepDoesNothing) {
  EXPECT_EQ(calcfr_step(0.0f), 0);
  for (const char* name : {"", " force.res"}) {
    EXPECT_EQ(calcfr_init(name, 0, 1, 0.012f, 0.035f, 0.03f, 10.0f, 0.0f, 40.0f, 0, 1, 5, 1), 0);
    EXPECT_EQ(calcfr_step(0.0f), 0);
  }
  F_calcfr_init("       ", 0, 1, 0.012f, 0.035f, 0.03f, 10.0f, 0.0f, 40.0f, 0, 1, 5, 1);
  EXPECT_EQ(F_calcfr_step(0.0f), 0);
  EXPECT_EQ(calcfr_close(), 0);
  for (const char* file : {"fr.dat", "fr2.dat", "fr3.dat", "fr4.dat", "fr5.dat"})
    EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

TEST_F(AirPathForce, ThePaddedNameIsTrimmedAndALongOneRefused) {
  F_calcfr_init("force.res" + std::string(30, ' '), 0, 1, 0.012f, 0.035f, 0.03f, 10.0f, 0.0f,
                40.0f, 0, 1, 5, 1);
  EXPECT_EQ(calcfr_close(), 1);
  EXPECT_TRUE(std::filesystem::exists("force.res"));
  testing::internal::CaptureStdout();
  EXPECT_THROW(F_calcfr_init(std::string(51, 'a'), 0, 1, 0, 0, 0.03f, 10, 0, 40, 0, 1, 5, 1),
               ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("F_calcfr_init: slen exceeds valid range"),
            std::string::npos);
}

TEST_F(AirPathForce, TheComponentModeChangesNoFile) {
  const std::vector<std::string> files = {"force.res", "fr.dat", "fr2.dat", "fr3.dat",
                                          "fr4.dat", "fr5.dat"};
  run_steps(2, 0);
  std::vector<std::string> plain;
  for (const std::string& f : files) plain.push_back(quelm::test::read_file(f));
  EXPECT_NE(plain[1], "");
  for (int mode : {1, 2, 3}) {
    run_steps(2, mode);
    for (std::size_t i = 0; i < files.size(); ++i)
      EXPECT_EQ(quelm::test::read_file(files[i]), plain[i]) << mode << " " << files[i];
  }
}

TEST_F(AirPathForce, TheIntegrationSamplesPartialRangesAndSkipsBackwardIntervals) {
  // One segment below the x axis from (30, -10) to (30, 0) mm with a constant pull of 1000
  // N/m² towards the origin along x, one above it.
  CalcfrSegment below{0.03f, -0.01f, 0.03f, 0.0f, 0.0f, 0.0f, -1000.0f, 0.0f, 0.01f};
  CalcfrSegment above{0.03f, 0.0f, 0.03f, 0.01f, 0.0f, 0.0f, -1000.0f, 0.0f, 0.01f};
  const std::vector<CalcfrSegment> table = {below, above};
  auto g = [](double y) { return 1000.0 * 0.03 / std::hypot(0.03, y); };
  // A range of 0.03 of the segment: its two ends, weight one half each.
  const double short_range = calcfr_integrate(table, 0, 0.50, 0, 0.53);
  EXPECT_NEAR(short_range, (g(-0.005) + g(-0.0047)) / 2.0 * 0.03 * 0.01, 1e-6 * short_range);
  std::istringstream fr4(quelm::test::read_file("fr4.dat"));
  std::string line;
  std::vector<double> angles;
  int samples = 0;
  while (std::getline(fr4, line)) {
    int seg = 0;
    double t = 0, angle = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf", &seg, &t, &angle) == 3) {
      ++samples;
      angles.push_back(angle);
    }
  }
  EXPECT_EQ(samples, 2);
  for (double a : angles) EXPECT_TRUE(a > 180.0 && a < 360.0) << a;
  // Over both segments the samples follow 1/|p| closely.
  const double whole = calcfr_integrate(table, 0, 0.0, 1, 1.0);
  EXPECT_NEAR(whole, 1000.0 * 0.03 * 2.0 * std::asinh(0.01 / 0.03), 1e-4 * whole);
  // An interval that ends on a segment before the one of its start gives 0.
  EXPECT_EQ(calcfr_integrate(table, 1, 0.2, 0, 0.8), 0.0);
}

TEST_F(AirPathForce, StartMode2RunsThePathOneLayerFurtherOut) {
  // From (15, 2) mm the walk ends in the air element at the foot of the iron surface x = 30 mm;
  // with the layer of air cells between x = 20 and 30 mm marked at the start, every step runs
  // along x = 20 mm, where the uniform field gives the same pull per area but over a shorter
  // path between the rays. Each method against the analytic mean at its surface.
  struct Case {
    int start_mode, method;
    double surface;
  };
  for (const Case c : {Case{0, 1, 0.03}, Case{0, 2, 0.03}, Case{0, 3, 0.03}, Case{2, 1, 0.02},
                       Case{2, 2, 0.02}, Case{2, 3, 0.02}}) {
    evals::test::set_material(grid.se_keys[0], 1.0f);  // no marks left from an earlier case
    ASSERT_EQ(calcfr_init("force.res", c.start_mode, c.method, 0.015f, 0.002f, 0.03f, 10.0f,
                          0.0f, 40.0f, 0, 1.0f, 5.0f, 1.0f),
              1);
    // The layer is marked once: a second step keeps to the same path.
    ASSERT_EQ(calcfr_step(0.0f), 1);
    ASSERT_EQ(calcfr_step(1.0f), 1);
    ASSERT_EQ(calcfr_close(), 1);
    const std::string text = quelm::test::read_file("force.res");
    ASSERT_EQ(text.find("POSITION [DEGR]   1") != std::string::npos, true);
    const std::vector<Row> rows = last_block(text);
    ASSERT_EQ(rows.size(), 5u) << c.start_mode << " " << c.method;
    for (int k = 1; k <= 4; ++k) {
      const double fn = expected_fn(c.surface, 10.0 * (k - 1), 10.0 * k, 0.03);
      EXPECT_NEAR(rows[static_cast<std::size_t>(k - 1)].fn, fn, 1e-3 * fn)
          << c.start_mode << " " << c.method << " " << k;
    }
    // The midpoints of the segments lie on the surface of the path.
    std::istringstream fr(quelm::test::read_file("fr.dat"));
    std::string line;
    int segments = 0;
    while (std::getline(fr, line)) {
      double angle = 0, r = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf", &angle, &r), 2);
      EXPECT_NEAR(r * std::cos(angle * kPi / 180.0), c.surface, 1e-4) << line;
      ++segments;
    }
    EXPECT_EQ(segments, 4) << c.start_mode << " " << c.method;
  }
}

}  // namespace air_path_force_test
}  // namespace quelm::qsl
