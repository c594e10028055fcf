// The grid values of the 3-D plot on a small written-in mesh with a known potential: points off
// the mesh are 0, points on it carry the field; the grid file's layout, its records continued
// after 100 values; the automatic height scale.
#include "calc/fieldplot/plot3d_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fieldplot/field_plot_state.h"
#include "calc/grid_model.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "model/materials/material_state.h"
#include "support/test_support.h"

namespace quelm::calc::plot3d_grid_test {
namespace {

class Plot3dGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
    control().field_freq = 0.0f;
    evals::test::Grid g;
    g.nx = g.ny = 4;
    evals::test::make_grid(g);  // the unit square
    evals::test::set_potential([](double x, double y) { return 0.3 * y - 0.7 * x; },
                               [](double x, double) { return 0.4 * x; });
  }
  std::vector<float>& z() { return field_plots().plot3d_grid; }
  float at(int i, int j) { return z()[static_cast<std::size_t>((j - 1) * 300 + i - 1)]; }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST_F(Plot3dGrid, PointsOffTheMeshAreZeroAndPointsOnItCarryTheField) {
  // x = -0.5, 0.25, 1, 1.75 and y likewise: only (0.25, 0.25) finds an element; the points on
  // the mesh border x = 1 or y = 1 are searched just outside it, towards larger x and y.
  int error = -1;
  get_3values(z(), 4, 4, -0.5f, -0.5f, 1.75f, 1.75f, 2, error, 0);
  EXPECT_EQ(error, 0);
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(at(i, j), i == 2 && j == 2 ? std::sqrt(0.58f) : 0.0f, 1e-4f) << i << "," << j;
    }
  }
  // Over the mesh itself the last column and row are searched on the inner side: all carry B.
  get_3values(z(), 3, 3, 0.0f, 0.0f, 1.0f, 1.0f, 2, error, 0);
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(at(i, j), std::sqrt(0.58f), 1e-4f) << i << "," << j;
  }
  get_3values(z(), 2, 2, 0.25f, 0.25f, 1.0f, 0.5f, 1, error, 0);  // potential, Vs/mm
  EXPECT_NEAR(at(1, 1), (0.3f * 0.25f - 0.7f * 0.25f) / 1000.0f, 1e-8f);
  EXPECT_NEAR(at(2, 2), (0.3f * 0.5f - 0.7f) / 1000.0f, 1e-8f);
  get_3values(z(), 3, 3, 5.0f, 5.0f, 6.0f, 6.0f, 2, error, 0);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(at(2, 2), 0.0f);
}

TEST_F(Plot3dGrid, CurrentDensityIsTheValueAtTheGridPoint) {
  // An AC field with the imaginary potential 0.4 x in a conductor of 2e6 S/m at 10 rad/s: the
  // eddy-current density's real part is sigma w Im(A) = 8e6 x A/m2, 8 x A/mm2, at each point.
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 10.0f;
  model::material_state().loss_freq_factor = 1.0f;
  model::SeTable& se = model::db().se_table;
  for (int k = 1; k <= se.hwm; ++k)
    if (se.in_use(k)) se.conduc[static_cast<std::size_t>(k)] = 2.0e6f;
  evals::test::set_potential([](double, double) { return 0.0; },
                             [](double x, double) { return 0.4 * x; });
  struct Case {
    int quantity;
    float per_x;  // the value over x, A/mm2 per m
  };
  const Case cases[] = {{12, 8.0f}, {11, 8.0f}, {13, 0.0f}};
  for (const Case& c : cases) {
    int error = -1;
    get_3values(z(), 3, 3, 0.1f, 0.1f, 0.9f, 0.9f, c.quantity, error, 0);
    ASSERT_EQ(error, 0);
    for (int i = 1; i <= 3; ++i) {
      const float x = 0.1f + 0.4f * static_cast<float>(i - 1);
      EXPECT_NEAR(at(i, 2), c.per_x * x, 1e-3f) << c.quantity << " at x " << x;
    }
  }
}

TEST_F(Plot3dGrid, ProblemTypeZeroIsStaticEvenWithAStoredFrequencyAndKeepsIt) {
  control().field_freq = 314.0f;
  int error = 0;
  get_3values(z(), 2, 2, 0.25f, 0.25f, 0.75f, 0.75f, 1, error, 0);
  EXPECT_NEAR(at(1, 1), (0.3f * 0.25f - 0.7f * 0.25f) / 1000.0f, 1e-8f);  // the real part only
  EXPECT_EQ(control().field_freq, 314.0f);
}

TEST_F(Plot3dGrid, GridFileListsEveryPointAndContinuesAfterAHundredValues) {
  quelm::test::ScratchDir dir;
  for (const int ni : {3, 150}) {
    const std::string path = dir.file("grid" + std::to_string(ni) + ".3DR");
    int unit = 0;
    io::file_open(path, io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    int error = 0;
    get_3values(z(), ni, 2, -1.0f, 0.0f, 2.0f, 0.5f, 2, error, unit);
    io::file_close_keep(unit);
    const std::vector<std::string> l = lines_of(quelm::test::read_file(path));
    ASSERT_GE(l.size(), 14u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], "VALUES IN X-Y Co    ");
    EXPECT_EQ(l[3].substr(0, 33), "Number x-values: ni, y-values: nj");
    EXPECT_EQ(l[4], (ni == 3 ? "    3" : "  150") + std::string("    2"));
    EXPECT_EQ(l[10], "Flux density |B|    ");
    EXPECT_EQ(l[12].substr(0, 11), " Y/X       ");
    const std::size_t records = ni == 3 ? 1 : 2;  // x line and each row
    ASSERT_EQ(l.size(), 12 + 3 * records) << ni;
    EXPECT_EQ(l[12].size(), 11u + 11u * std::min(ni, 100)) << ni;
    if (ni == 3) {
      EXPECT_EQ(l[12].substr(11), " -0.100E+04   500.      0.200E+04");
      EXPECT_EQ(l[13].substr(0, 11), "   0.00    ");
      EXPECT_EQ(l[13].substr(11, 11), "   0.00    ");  // x = -1 m lies off the mesh
      EXPECT_EQ(l[13].substr(22, 11), "  0.762    ");  // |B| = sqrt(0.58) at (0.5, 0)
    } else {
      EXPECT_EQ(l[13].size(), 11u * 50u);  // the last 50 x values
    }
  }
}

TEST(Plot3dScale, AutomaticScaleByTheRangeOfTheValues) {
  struct Case {
    float zmin, zmax, s0_before, s0, offset;
  };
  const Case cases[] = {
      {1.0f, 2.0f, 9.0f, 350.0f / 2.0f, 0.25f},            // all positive
      {0.05f, 2.0f, 9.0f, 350.0f / 2.0f / 1.2f, 0.25f},    // zmin below 0.1 zmax
      {-3.0f, 3.0f, 9.0f, 350.0f / 6.0f, 0.0f},            // symmetric about 0
      {-1.0f, 3.0f, 9.0f, 350.0f / 4.0f, 0.25f},           // (l + m) / (2 (m - l))
      {-1.0f, 5.0f, 9.0f, 350.0f / 6.0f, 4.0f / 12.0f},
      {0.0f, 0.0f, 9.0f, 0.0f, 0.0f},                      // flat at 0
      {2.0f, 2.0f, 9.0f, 350.0f / 2.0f, 0.25f},            // flat above 0
      {-4.0f, -1.0f, 9.0f, 350.0f / 4.0f / 1.2f, -0.25f},  // all negative
  };
  for (const Case& c : cases) {
    float s0 = c.s0_before, offset = 7.0f;
    plot3d_auto_scale(c.zmin, c.zmax, s0, offset);
    EXPECT_FLOAT_EQ(s0, c.s0) << c.zmin << " .. " << c.zmax;
    EXPECT_FLOAT_EQ(offset, c.offset) << c.zmin << " .. " << c.zmax;
  }
}

TEST(Plot3dScale, ExtentKeepsTheShapeWithADiagonalOf500) {
  float w = 0.0f, h = 0.0f;
  plot3d_extent(0.0f, 0.0f, 2.0f, 1.0f, 4.0f, 4.0f, w, h);
  EXPECT_NEAR(h / w, 0.5f, 1e-6f);
  EXPECT_NEAR(std::hypot(w, h), 500.0f, 1e-3f);
}

}  // namespace
}  // namespace quelm::calc::plot3d_grid_test
