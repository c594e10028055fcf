// The start potential of a node from the node equation over its elements.
#include "calc/magstat/node_vp_local.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace {

using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

float& vp(int node) { return model::db().nod_table.vp_re[static_cast<std::size_t>(node)]; }

// A centre node with four neighbours, a linear potential 2x + 3y + 1 on the neighbours.
struct Star {
  int centre, e, n, w, s;
  Star() {
    const int se = add_se();
    centre = add_node(0.0f, 0.0f);
    e = add_node(0.01f, 0.0f);
    n = add_node(0.0f, 0.012f);
    w = add_node(-0.009f, 0.0f);
    s = add_node(0.001f, -0.01f);
    add_element(1, se, {centre, e, n}, 0.5f);
    add_element(1, se, {centre, n, w}, 0.5f);
    add_element(1, se, {centre, w, s}, 0.5f);
    add_element(1, se, {centre, s, e}, 0.5f);
    for (int k : {e, n, w, s}) {
      float x, y;
      model::node_xy(k, x, y);
      vp(k) = 2.0f * x + 3.0f * y + 1.0f;
    }
    vp(centre) = 99.0f;
  }
};

TEST(NodePotential, LinearFieldIsReproducedAtAnInnerNode) {
  control().coord_system = kCoordCartesian;
  const Star star;
  calc_node_vp_local(star.centre);
  EXPECT_NEAR(vp(star.centre), 1.0f, 1e-5f);
}

TEST(NodePotential, InvertedElementLeavesThePotentialWithItsMessage) {
  control().coord_system = kCoordCartesian;
  const Star star;
  add_element(1, 1, {star.centre, star.n, star.e});  // clockwise
  testing::internal::CaptureStderr();
  calc_node_vp_local(star.centre);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "NEGATIVE DETERM. OCCURED IN \"FELDEL\". CHECK ELEMENT SHAPE"),
            std::string::npos);
  EXPECT_EQ(vp(star.centre), 99.0f);
}

TEST(NodePotential, NodeWithoutElementsKeepsItsPotential) {
  const int lone = add_node(0.0f, 0.0f);
  vp(lone) = 4.0f;
  calc_node_vp_local(lone);
  EXPECT_EQ(vp(lone), 4.0f);
}

TEST(NodePotential, CurrentDensityEntersWithoutTheReluctivity) {
  control().coord_system = kCoordCartesian;
  const Star star;
  for (int k : {star.e, star.n, star.w, star.s}) vp(k) = 0.0f;
  model::db().se_table.curd_re[1] = 1e6f;
  calc_node_vp_local(star.centre);
  const float with_current = vp(star.centre);
  EXPECT_GT(with_current, 0.0f);
  // Doubling the reluctivity halves the potential of a current source.
  for (int k = 1; k <= 4; ++k) {
    model::db().ele_table.reluc_1[static_cast<std::size_t>(k)] = 1.0f;
  }
  calc_node_vp_local(star.centre);
  EXPECT_NEAR(vp(star.centre), 0.5f * with_current, 1e-6f * with_current);
}

TEST(NodePotential, MagnetisedElementAddsItsCurrentWithoutTheReluctivity) {
  // Sources superpose: the potential of magnetisation and current together is the sum of the
  // potentials of each alone, also where an element is magnetised and carries current.
  control().coord_system = kCoordCartesian;
  auto solve = [](float mag, float cur) {
    reset_state();
    const Star star;
    for (int k : {star.e, star.n, star.w, star.s}) vp(k) = 0.0f;
    model::db().ele_table.mag_1[1] = mag;
    model::db().se_table.curd_re[1] = cur;
    calc_node_vp_local(star.centre);
    return vp(star.centre);
  };
  const float magnet = solve(0.5f, 0.0f), current = solve(0.0f, 1e6f), both = solve(0.5f, 1e6f);
  ASSERT_NE(magnet, 0.0f);
  ASSERT_GT(current, 0.0f);
  EXPECT_NEAR(both, magnet + current, 1e-4f * (std::fabs(magnet) + current));
}

}  // namespace
}  // namespace quelm::calc
