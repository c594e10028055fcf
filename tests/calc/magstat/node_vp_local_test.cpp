// The start potential of a node from the node equation over its elements.
#include "calc/magstat/node_vp_local.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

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

// In an x-y model the terms of an element do not depend on where it lies: the same element
// moved 8 m away (every coordinate still exact in single precision) gives the same stiffness
// and source terms, also for the element types whose shape derivatives are fractions at the
// integration points.
TEST(NodePotential, ElementTermsDoNotDependOnWhereTheElementLies) {
  constexpr float u = 1.0f / 4096.0f;  // coordinates on a grid of 2^-12 m
  struct Case {
    const char* name;
    int type;
    std::vector<std::array<float, 2>> nodes;  // in the element's node order
  };
  const Case cases[] = {
      {"linear triangle", 1, {{0, 0}, {4 * u, u}, {u, 4 * u}}},
      {"bilinear quadrilateral", 2, {{3 * u, 2 * u}, {0, 3 * u}, {0, 0}, {2 * u, 0}}},
      {"six-node triangle",
       3,
       {{0, 0}, {2 * u, 0.5f * u}, {4 * u, u}, {2.5f * u, 2.5f * u}, {u, 4 * u}, {0.5f * u, 2 * u}}},
      {"eight-node quadrilateral",
       4,
       {{4 * u, 4 * u}, {2 * u, 4 * u}, {0, 4 * u}, {0, 2 * u}, {0, 0}, {2 * u, 0}, {4 * u, 0},
        {4 * u, 2 * u}}},
  };
  constexpr float kShift = 8.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.nodes.size());
    const std::array<int, 3> triple{0, n - 1, 1};
    std::array<std::array<double, 3>, 2> k{};
    std::array<double, 2> f_magnet{}, f_current{};
    for (int placed = 0; placed < 2; ++placed) {
      std::vector<float> x, y;
      for (const auto& p : c.nodes) {
        x.push_back(p[0] + (placed != 0 ? kShift : 0.0f));
        y.push_back(p[1] + (placed != 0 ? kShift : 0.0f));
      }
      const auto i = static_cast<std::size_t>(placed);
      ASSERT_TRUE(feldel(triple, c.type, n, x.data(), y.data(), 1.0, 0.5, 1e6, kCoordCartesian,
                         k[i], f_magnet[i], f_current[i]));
    }
    for (std::size_t m = 0; m < 3; ++m) {
      EXPECT_NEAR(k[1][m], k[0][m], 1e-9 * std::fabs(k[0][0])) << "K term " << m;
    }
    EXPECT_NEAR(f_magnet[1], f_magnet[0], 1e-9 * std::fabs(f_magnet[0]));
    EXPECT_NEAR(f_current[1], f_current[0], 1e-9 * std::fabs(f_current[0]));
  }
}

}  // namespace
}  // namespace quelm::calc
