// The plot store of the evaluation along lines: the slot of each new or replacing plot, the y
// data range, the quantity labels, the abscissa of a closed arc and the equidistant resampling.
#include "calc/eval/eval_plot_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "calc/eval/eval_plot_2d.h"
#include "calc/eval/path_abscissa.h"

namespace quelm::calc {
namespace eval_plot_store_test {

TEST(EvalPlotStore, SixthPlotGoesToSlotOneAndReplacingBeyondTheCountMakesANewPlot) {
  EvalPlotStore& s = eval_plots().store;
  for (int k = 1; k <= 5; ++k) {
    int new_plot = 1;
    choose_plot_slot(new_plot);
    EXPECT_EQ(s.current_slot, k);
  }
  EXPECT_EQ(s.redraw_all, 0);
  int new_plot = 1;
  choose_plot_slot(new_plot);
  EXPECT_EQ(s.current_slot, 1);
  EXPECT_EQ(s.plot_count, 5);
  EXPECT_EQ(s.redraw_all, 1);
  // Replace: the current slot stays; with a slot above the count a new plot is made.
  new_plot = 0;
  choose_plot_slot(new_plot);
  EXPECT_EQ(s.current_slot, 1);
  EXPECT_EQ(new_plot, 0);
  s = EvalPlotStore{};
  s.plot_count = 2;
  s.current_slot = 4;
  choose_plot_slot(new_plot);
  EXPECT_EQ(new_plot, 1);
  EXPECT_EQ(s.current_slot, 3);
  EXPECT_EQ(s.plot_count, 3);
}

TEST(EvalPlotStore, YDataRangeStartsAtZeroForSmallMinima) {
  struct Case {
    float big, small, top, bottom;
  };
  for (const Case c : {Case{1.0f, 0.001f, 1.0f, -1e-6f}, Case{0.0f, 0.0f, 1e-6f, -1e-6f},
                       Case{1.0f, -5.0f, 1.0f, -5.0f}}) {
    float big = c.big, small = c.small;
    eval_y_data_range(big, small);
    EXPECT_EQ(big, c.top) << c.big << " " << c.small;
    EXPECT_EQ(small, c.bottom) << c.big << " " << c.small;
  }
}

TEST(EvalPlotStore, LabelsByProblemAndCoordinates) {
  EXPECT_EQ(eval_quantity_label(4, 0, kCoordPolar), " Bphi component ");
  EXPECT_EQ(eval_quantity_label(4, 0, kCoordCartesian), " By component   ");
  EXPECT_EQ(eval_quantity_label(8, 2, kCoordRz), " Hz component   ");
  EXPECT_EQ(eval_quantity_label(13, 2, kCoordPolar), " Losses distrib.");
  EXPECT_EQ(eval_quantity_label(13, 0, kCoordPolar), "Integral H*dl   ");
  EXPECT_EQ(eval_quantity_label(15, 0, kCoordPolar).size(), 16u);
}

// A traced closed arc: three points per element (entry, middle, exit), the exit of one the
// entry of the next, the values jumping from element to element.
class ClosedArc : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordPolar;
    EvalPlotStore& s = eval_plots().store;
    s.current_slot = 1;
    s.current_start = 0;
    const int elements = 36;
    int i = 0;
    for (int e = 0; e < elements; ++e) {
      for (int k = 0; k < 3; ++k) {
        const double a = kTwoPiDouble * (e + 0.5 * k) / elements;
        ++i;
        s.path[static_cast<std::size_t>(i)] = {static_cast<float>(0.05 * std::cos(a)),
                                               static_cast<float>(0.05 * std::sin(a))};
        const float v = static_cast<float>(e % 2 == 0 ? 1.0 : 3.0);
        s.y[static_cast<std::size_t>(i)] = {v, v};
      }
    }
    s.count[1] = {i, i};
    s.code[1] = {kQtyAbsB, kQtyNotDrawn};
    s.smoothing[1] = {1, 0};
  }
};

TEST_F(ClosedArc, SpansThreeHundredSixtyDegreesAndClosesAfterResampling) {
  EvalPlotStore& s = eval_plots().store;
  float rmax = 0.0f;
  int unit = -1;
  calc_path_abscissa(rmax, unit);
  EXPECT_EQ(unit, 1);
  EXPECT_NEAR(rmax, 0.05f, 1e-6f);
  const int n = s.count[1][0];
  EXPECT_NEAR(s.x[static_cast<std::size_t>(n)][0], 360.0f, 0.01f);
  EXPECT_EQ(s.radius[static_cast<std::size_t>(n)], s.radius[1]);
  std::vector<float> xw(40000), vw(40000), rw(40000);
  int n_out = 0;
  resample_equidist(xw, vw, rw, n_out);
  EXPECT_EQ(n_out, 37) << "one point per element and the end";
  EXPECT_EQ(s.count[1][0], n_out);
  EXPECT_EQ(s.x[static_cast<std::size_t>(n_out)][0], 360.0f);
  EXPECT_EQ(s.y[1][0], s.y[static_cast<std::size_t>(n_out)][0]);
  EXPECT_NEAR(s.x[2][0], 10.0f, 1e-3f);
  // Inside, each new point lies on an element boundary: the mean of the neighbours' 1 and 3.
  EXPECT_NEAR(s.y[5][0], 2.0f, 1e-5f);
  // The capacity of the work buffers is never passed.
  std::vector<float> small(8);
  SetUp();
  calc_path_abscissa(rmax, unit);
  resample_equidist(small, small, small, n_out);
  EXPECT_LE(n_out, 8);
}

}  // namespace eval_plot_store_test
}  // namespace quelm::calc
