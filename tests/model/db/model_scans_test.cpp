/*
 * Checks the scans that walk the model database and leave their results in shared state: the
 * control words, fields of control(), the potential columns and the view state. A test builds a
 * small model with the database helpers, runs a scan and reads that state back. Tests that write
 * out record keys such as 1 or 2 count on an empty database at their start, and those that build a
 * second model call reset_state first, since elements otherwise add up.
 */
#include "model/db/model_scans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "grf/grf_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db_test_helpers.h"
#include "model/cad/geometry_edit_state.h"
#include "model/mesh/mesh_order.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

using test::add_element;
using test::add_node;
using test::add_se;
using test::stop_text;

CtrlWordBlock& words() { return control().ctrl_word_block; }

// A small triangle at radius 1 and angle phi, with the material values given.
int triangle_at(int se, float phi, float reluc, float mx, float my) {
  float x, y;
  // The tip lies on the ray at phi and the other corners 0.02 rad to either side of it, so the
  // centroid is on the ray and a magnetisation along (cos phi, sin phi) is radial there.
  pol_to_cart(1.0f, phi, x, y);
  int a = add_node(x, y);
  pol_to_cart(1.1f, phi - 0.02f, x, y);
  int b = add_node(x, y);
  pol_to_cart(1.1f, phi + 0.02f, x, y);
  int c = add_node(x, y);
  return add_element(1, se, {a, b, c}, reluc, mx, my);
}

TEST(ModelExtents, WithoutElementsOnlyTheResetValuesRemain) {
  calc_model_extents();
  EXPECT_EQ(words().real(kWordMinPerm), 0.0f);
  EXPECT_EQ(words().real(kWordMaxMag), 0.0f);
  EXPECT_EQ(words().real(kWordMaxPerm), 1.0f);
  EXPECT_EQ(words().real(kWordMinMag), 1e20f);
  EXPECT_EQ(words().integer(kWordMagnets), 0);
  EXPECT_EQ(words().integer(kWordMagnetCurves), 1);
}

TEST(ModelExtents, WithoutIronThePermeabilityRangeIsOne) {
  int se = add_se();
  triangle_at(se, 0.0f, 1.0f, 0, 0);
  calc_model_extents();
  EXPECT_EQ(words().real(kWordMinPerm), 1.0f);
  EXPECT_EQ(words().real(kWordMaxPerm), 1.0f);
}

TEST(ModelExtents, IronGivesThePermeabilityRange) {
  int se = add_se();
  triangle_at(se, 0.0f, 0.001f, 0, 0);
  triangle_at(se, 0.5f, 0.002f, 0, 0);
  calc_model_extents();
  // Permeability is the reciprocal of reluctivity, so the ends swap: 1 / 0.002 gives the minimum
  // 500, 1 / 0.001 the maximum 1000.
  EXPECT_FLOAT_EQ(words().real(kWordMinPerm), 500.0f);
  EXPECT_FLOAT_EQ(words().real(kWordMaxPerm), 1000.0f);
}

TEST(ModelExtents, DistinctMagnitudesDifferByMoreThanOnePercent) {
  struct Case {
    std::vector<float> magnitudes;
    // The words hold squared magnitudes, and the one percent applies to the squares: 1.004 squared
    // is 1.008016 and merges with 1, while 1.005 squared is 1.010025 and is kept. The last case
    // keeps four entries of five.
    std::vector<float> squares;
  };
  const Case cases[] = {
      {{1.0f, 1.004f, 1.2f}, {1.0f, 1.44f}},
      {{1.0f, 1.005f}, {1.0f, 1.010025f}},
      {{1.0f, 1.1f, 1.2f, 1.3f, 1.4f}, {1.0f, 1.21f, 1.44f, 1.69f}},
  };
  for (const Case& c : cases) {
    reset_state();
    int se = add_se();
    float phi = 0.0f;
    for (float m : c.magnitudes) {
      triangle_at(se, phi, 1.05f, m * std::cos(phi), m * std::sin(phi));
      phi += 0.3f;
    }
    calc_model_extents();
    ASSERT_EQ(control().mag_count, static_cast<int>(c.squares.size()));
    for (std::size_t i = 0; i < c.squares.size(); ++i) {
      EXPECT_NEAR(words().real(kWordMagnitudes + i), c.squares[i], 1e-5f);
    }
    // The extremes are plain magnitudes, not squares, and cover magnets the list drops: the last
    // case expects 1.4 although its list ends at 1.3 squared.
    EXPECT_NEAR(words().real(kWordMaxMag), c.magnitudes.back(), 1e-5f);
    EXPECT_NEAR(words().real(kWordMinMag), c.magnitudes.front(), 1e-5f);
  }
}

TEST(ModelExtents, RadialMagnetsKeepOneOrientationAndParallelOnesSpreadWide) {
  int se = add_se();
  for (int i = 0; i < 8; ++i) {
    float phi = 0.785398f * static_cast<float>(i) + 0.1f;
    triangle_at(se, phi, 1.05f, 1.2f * std::cos(phi), 1.2f * std::sin(phi));
  }
  calc_model_extents();
  EXPECT_EQ(words().integer(kWordMagnets), 1);
  EXPECT_EQ(words().real(kWordMagnetPerm), 1.0f);  // a magnet reluctivity above 1 counts as 1
  reset_state();
  se = add_se();
  // The same ring with one fixed direction: the angle between magnetisation and position now
  // changes by 45 degrees from magnet to magnet, which turns the word from 1 to 2.
  for (int i = 0; i < 8; ++i)
    triangle_at(se, 0.785398f * static_cast<float>(i) + 0.1f, 0.9f, 1.2f, 0.0f);
  calc_model_extents();
  EXPECT_EQ(words().integer(kWordMagnets), 2);
  EXPECT_NEAR(words().real(kWordMagnetPerm), 1.0f / 0.9f, 1e-6f);
  EXPECT_NEAR(words().real(kWordDefaultMag), 1.2f, 1e-6f);
}

TEST(ModelExtents, MarksMagnetCurvesAndCurrentDensities) {
  SeFields f;
  f.mcv_typ = 3;
  f.curd_re = 2e6f;
  writ_se(1, f);
  triangle_at(1, 0.0f, 1.05f, 1.0f, 0.0f);
  calc_model_extents();
  EXPECT_EQ(words().integer(kWordMagnetCurves), 2);
  EXPECT_EQ(words().integer(kWordCurrents), 1);
}

TEST(NonlinearScan, FlagsAMagnetisationCurveOfAnySuperelement) {
  // Set beforehand, so that the 0 below shows the scan clears an old flag.
  control().nonlin_flag = 1;
  scan_se_word3();
  EXPECT_EQ(control().nonlin_flag, 0);
  add_se();
  SeFields f;
  f.mcv_typ = 1;
  writ_se(2, f);
  scan_se_word3();
  EXPECT_EQ(control().nonlin_flag, 1);
}

TEST(PotentialColumns, CopyTheRealPotentialByNodeKey) {
  auto& cols = db().nod_vp_columns;
  cols.vp[0][1] = 9.0f;
  save_nod_vp_column(1);
  EXPECT_EQ(cols.count[0], 0);
  // With no nodes the count is 0 but the old 9 stays in the column, so a reader must go by the
  // count.
  EXPECT_EQ(cols.vp[0][1], 9.0f);
  writ_nod(1, 0, 0, 0, 0, 0, 0, 0.5f, 0.1f);
  writ_nod(2, 0, 0, 0, 0, 0, 0, 0.7f, 0.2f);
  save_nod_vp_column(3);
  // Columns are numbered from 1 in the call and from 0 in the arrays, while the node key is the
  // index itself: node 2 of column 3 is vp[2][2].
  EXPECT_EQ(cols.count[2], 2);
  EXPECT_EQ(cols.vp[2][1], 0.5f);
  EXPECT_EQ(cols.vp[2][2], 0.7f);
  EXPECT_EQ(stop_text([] { save_nod_vp_column(4); }),
            " F-ERROR in subroutine SAVE_NOD_VP_COLUMN, index out of range");
}

TEST(ViewStateReset, ResetsTheModelDependentState) {
  grf::ViewState& v = grf::view();
  v.model_title = "PM motor 12 slots";
  v.axis_flag = 0;
  v.draw_param.grid_flag = 1;
  model::geometry_edit().origin_moved = 1;  // as left by a shift onto the origin
  v.picture_text[3] = "old";
  grf::grf_state().zoom_stack_depth = 4;
  words().set_integer(kWordCurvesLoaded, 1);
  words().set_real(kWordMaxMag, 1.2f);
  db().ele_poly_nodes = {0, 0, 0, 0, 0};
  init_view_state();
  // A scan of an empty model gives 0 here, so -1 stands apart from any count of it.
  EXPECT_EQ(words().integer(kWordMagnets), -1);
  EXPECT_EQ(words().integer(kWordCurvesLoaded), 0);
  EXPECT_EQ(words().real(kWordMaxMag), 0.0f);
  EXPECT_EQ(v.axis_flag, 1);
  EXPECT_EQ(v.draw_param.grid_flag, 0);
  EXPECT_EQ(v.draw_param.grid_spacing, 0.01f);
  EXPECT_EQ(model::geometry_edit().origin_moved, 0);
  EXPECT_EQ(grf::grf_state().zoom_stack_depth, 0);
  EXPECT_EQ(v.picture_text[0], "PM motor 12 slots");
  EXPECT_EQ(v.picture_text[3], "");
  EXPECT_EQ(db().ele_poly_nodes, (std::array<std::int32_t, 5>{3, 4, 6, 8, 3}));
  EXPECT_EQ(control().elem_order_flag, 1);
}

TEST(ProblemType, IsReadFromTheControlState) {
  EXPECT_EQ(get_prob_type(), 0);
  control().problem_type = 3;
  EXPECT_EQ(get_prob_type(), 3);
}

TEST(MeshOrder, CountsFirstAndSecondOrderElementsOfSuperelements) {
  int& flag = control().elem_order_flag;
  flag = 0;
  get_mesh_order();
  EXPECT_EQ(flag, 1);
  int se = add_se();
  int n[6];
  for (int i = 0; i < 6; ++i) n[i] = add_node(static_cast<float>(i), static_cast<float>(i % 2));
  // The 1 that follows is also the result for an empty mesh. The later 2 is what shows this
  // element is skipped, as counting it would give 3, the value for mixed orders.
  add_element(1, 0, {n[0], n[1], n[2]});  // of no superelement
  get_mesh_order();
  EXPECT_EQ(flag, 1);
  add_element(3, se, {n[0], n[1], n[2], n[3], n[4], n[5]});
  get_mesh_order();
  EXPECT_EQ(flag, 2);
  add_element(1, se, {n[0], n[1], n[2]});
  get_mesh_order();
  EXPECT_EQ(flag, 3);
}

TEST(OutlineSize, FollowsTheElementType) {
  const int expected[] = {0, 3, 4, 6, 8, 3, 4, 6, 0};
  for (int type = 0; type <= 8; ++type) EXPECT_EQ(ele_outline_nodes(type), expected[type]) << type;
}

}  // namespace
}  // namespace quelm::model
