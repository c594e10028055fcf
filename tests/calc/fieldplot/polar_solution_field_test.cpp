// A polar model whose node potentials are those of the uniform field (Bx, By) = (0.3, 0.4) T:
// linear in x and y, as the magnetostatic solution of a polar model is assembled. Every reader
// of the field at a point takes that field: the values along a path and the 3-D plot as the
// (Br, Bphi) of the element (as `induc_xy` and ANALYS -> Induction give it), the edge jumps and
// the error estimator's jumps none. Read
// as linear in (r, phi), the same potentials give another field in each triangle (|B| off by
// some per cent, jumps between the triangles).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "calc/eval/eval_plot_2d.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/fieldplot/edge_jumps.h"
#include "calc/fieldplot/field_plot_state.h"
#include "calc/fieldplot/plot3d_grid.h"
#include "calc/magstat/error_estimators.h"
#include "calc/grid_model.h"
#include "model/db/point_search.h"
#include "calc/fe/element_flux.h"

namespace quelm::calc {
namespace polar_solution_field_test {
namespace {

constexpr double kBx = 0.3, kBy = 0.4;

class PolarSolutionField : public ::testing::Test {
 protected:
  void SetUp() override {
    // 20 mm x 20 mm at 20 to 40 mm from the axis, 2 x 2 cells of two triangles each.
    evals::test::Grid g;
    g.type = 1;
    g.nx = g.ny = 2;
    g.x0 = 0.02;
    g.x1 = 0.04;
    g.y0 = 0.0;
    g.y1 = 0.02;
    model_ = evals::test::make_grid(g);
    control().coord_system = kCoordPolar;
    control().problem_type = kProblemMagnetostatic;
    control().field_freq = 0.0f;
    evals::test::set_potential([](double x, double y) { return kBx * y - kBy * x; });
  }
  void TearDown() override { control().coord_system = kCoordCartesian; }

  // (Br, Bphi) of each element as a whole (`ele_induc`, the value of ANALYS -> Induction and of
  // `induc_xy`): a linear element holds one field.
  std::vector<std::array<float, 2>> element_values() const {
    std::vector<std::array<float, 2>> v;
    for (const auto& [cell, elements] : model_.cell_elements)
      for (const int e : elements) {
        float b1 = 0.0f, b2 = 0.0f;
        ele_induc(e, b1, b2);
        v.push_back({b1, b2});
      }
    return v;
  }
  static bool one_of(const std::vector<std::array<float, 2>>& values, float b, std::size_t c) {
    for (const auto& v : values)
      if (std::fabs(v[c] - b) < 1e-5f) return true;
    return false;
  }

  evals::test::GridModel model_;
};

TEST_F(PolarSolutionField, EveryReaderOfAPointGivesTheFieldTheSolutionHolds) {
  const double b_abs = std::hypot(kBx, kBy);

  const std::vector<std::array<float, 2>> elements = element_values();
  ASSERT_EQ(elements.size(), 8u);

  // Along a path: |B|, and the components of the element each point lies in.
  {
    std::vector<float> xs = {0.022f, 0.038f}, ys = {0.013f, 0.006f};
    Plot2dSettings& m = eval_plots().settings;
    std::vector<float> spectrum(1000, 0.0f);
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0, ymean = 0;
    int nspectrum = 0;
    for (const int code : {kQtyAbsB, kQtyB1, kQtyB2}) {
      SCOPED_TRACE(code);
      m.quantity = {code, kQtyNotDrawn};
      int new_plot = 1, n = static_cast<int>(xs.size());
      eval_plot_2d(new_plot, n, xs, ys, xmin, xmax, ymin, ymax, ymean, spectrum, nspectrum);
      const EvalPlotStore& s = eval_plots().store;
      const auto slot = static_cast<std::size_t>(s.current_slot);
      ASSERT_GT(s.count[slot][0], 3);
      for (int i = 1; i <= s.count[slot][0]; ++i) {
        const float v = s.y[static_cast<std::size_t>(s.slot_start[slot] + i)][0];
        float b1 = 0.0f, b2 = 0.0f;
        ele_induc(s.eval_path.keys[static_cast<std::size_t>(i - 1)], b1, b2);
        const double want = code == kQtyAbsB ? b_abs : (code == kQtyB1 ? b1 : b2);
        EXPECT_NEAR(v, want, 1e-5) << i;
      }
    }
  }

  // The 3-D plot on a grid over the region: |B|, and the components of one of the elements.
  {
    std::vector<float>& z = field_plots().plot3d_grid;
    int error = -1;
    for (const int quantity : {2, 3, 4}) {
      get_3values(z, 4, 4, 0.021f, 0.001f, 0.039f, 0.019f, quantity, error, 0);
      ASSERT_EQ(error, 0);
      for (int j = 1; j <= 4; ++j) {
        for (int i = 1; i <= 4; ++i) {
          const float v = z[static_cast<std::size_t>((j - 1) * 300 + i - 1)];
          SCOPED_TRACE(testing::Message() << quantity << ": " << i << "," << j << ": " << v);
          if (quantity == 2) {
            EXPECT_NEAR(v, b_abs, 1e-5);
          } else {
            EXPECT_TRUE(one_of(elements, v, static_cast<std::size_t>(quantity - 3)));
          }
        }
      }
    }
  }

  // The jumps of the edge plot and of the error estimator on every inner edge: none.
  for (const int q : {kEdgeJumpBt, kEdgeJumpHt}) {
    EdgePoints p;
    plot3d_edge_values(p, 0.0f, -0.01f, 0.05f, 0.05f, q);
    EXPECT_EQ(p.value.size(), 8u) << q;  // 2 x 2 cells: 2 + 2 straight inner edges, 4 diagonal
    for (const float v : p.value) EXPECT_NEAR(v, 0.0f, q == kEdgeJumpHt ? 0.5f : 1e-5f) << q;
  }
  for (const int element : model_.cell_elements.at({0, 0})) {
    float side[9] = {};
    int count = 0;
    delta_bt_ele(element, side, count);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < count; ++i) EXPECT_NEAR(side[i], 0.0f, 1e-5f) << element << ": " << i;
  }
}

}  // namespace
}  // namespace polar_solution_field_test
}  // namespace quelm::calc
