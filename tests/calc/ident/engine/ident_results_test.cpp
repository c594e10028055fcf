// The results of a grid point in the position tables: one section as summed, several as their
// mean, the currents copied, an unsolved point cleared, and the end interpolation.
#include <gtest/gtest.h>

#include <vector>

#include "calc/ident/engine/ident_results.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {
namespace ident_results_test {
namespace {

TEST(IdentResults, StoreSumsOrTheirMean) {
  struct Case {
    int sections;
    float torque, flux2;
  };
  // Two passes of weight 2 (sign times length factor): torque 2 (1 + 2) = 6, flux 0.1 + 0.3.
  const Case cases[] = {{1, 6.0f, 0.4f}, {2, 3.0f, 0.2f}};
  for (const Case& cs : cases) {
    PosResultTables t;
    t.pos_wdg_current.ref(4, 2, 3, 1) = 7.5f;
    IdentPointSums sums;
    const std::vector<float> pass1{0.5f, 0.1f}, pass2{0.5f, 0.3f};
    ident_add_pass(sums, 2.0, 1.0, 10.0, -1.0, pass1);
    ident_add_pass(sums, 2.0, 2.0, 20.0, -2.0, pass2);
    ident_store_point(t, sums, cs.sections, 5, 3, 4, 2);
    EXPECT_FLOAT_EQ(t.pos_torque.at(4, 1, 3, 5), cs.torque) << cs.sections;
    EXPECT_FLOAT_EQ(t.force1_grid.at(4, 1, 3, 5), 10.0f * cs.torque) << cs.sections;
    EXPECT_FLOAT_EQ(t.force2_grid.at(4, 1, 3, 5), -cs.torque) << cs.sections;
    EXPECT_FLOAT_EQ(t.flux_grid.at(4, 2, 3, 5), cs.flux2) << cs.sections;
    EXPECT_FLOAT_EQ(t.curr_grid.at(4, 2, 3, 5), 7.5f);  // from the first angle step's currents
    EXPECT_FLOAT_EQ(t.flux_grid.at(4, 2, 3, 4), 0.0f);  // other grid points untouched
  }
}

TEST(IdentResults, UnsolvedPointIsZero) {
  PosResultTables t;
  for (RunGrid* g : {&t.pos_torque, &t.force1_grid, &t.force2_grid}) g->ref(2, 1, 1, 2) = 3.0f;
  t.flux_grid.ref(2, 1, 1, 2) = 1.0f;
  t.flux_grid.ref(2, 3, 1, 2) = 1.0f;
  t.flux_grid.ref(2, 1, 1, 1) = 1.0f;
  ident_clear_point(t, 2, 1, 2, 3);
  EXPECT_EQ(t.pos_torque.at(2, 1, 1, 2), 0.0f);
  EXPECT_EQ(t.force1_grid.at(2, 1, 1, 2), 0.0f);
  EXPECT_EQ(t.force2_grid.at(2, 1, 1, 2), 0.0f);
  EXPECT_EQ(t.flux_grid.at(2, 1, 1, 2), 0.0f);
  EXPECT_EQ(t.flux_grid.at(2, 3, 1, 2), 0.0f);
  EXPECT_EQ(t.flux_grid.at(2, 1, 1, 1), 1.0f);  // the neighbour grid point keeps its value
}

TEST(IdentResults, EndInterpolationOntoTheRange) {
  PosResultTables t;
  t.pos_value[0] = 0.8f;
  t.pos_value[1] = 1.2f;  // positions 1 and 2; range end 1.0 halfway
  t.pos_torque.ref(1, 1, 1, 1) = 2.0f;
  t.pos_torque.ref(2, 1, 1, 1) = 4.0f;
  t.flux_grid.ref(1, 2, 1, 1) = 0.1f;
  t.flux_grid.ref(2, 2, 1, 1) = 0.3f;
  const IdentEndRatio ratio = ident_end_ratio(t, 1.0, 2);
  EXPECT_FALSE(ratio.near_end);
  EXPECT_NEAR(ratio.t, 0.5, 1e-6);
  ident_interpolate_point(t, ratio, 1, 1, 2, 2);
  EXPECT_FLOAT_EQ(t.pos_torque.at(2, 1, 1, 1), 3.0f);
  EXPECT_FLOAT_EQ(t.flux_grid.at(2, 2, 1, 1), 0.2f);

  t.pos_value[0] = 0.99995f;  // the position before lies on the end: dropped, not interpolated
  const IdentEndRatio on_end = ident_end_ratio(t, 1.0, 2);
  EXPECT_TRUE(on_end.near_end);
  ident_interpolate_point(t, on_end, 1, 1, 2, 2);
  EXPECT_FLOAT_EQ(t.pos_torque.at(2, 1, 1, 1), 3.0f);
  EXPECT_EQ(ident_reported_positions(2, on_end), 1);
  EXPECT_EQ(ident_reported_positions(2, ratio), 2);
  EXPECT_EQ(ident_reported_positions(1, on_end), 1);
}

}  // namespace
}  // namespace ident_results_test
}  // namespace quelm::calc
