// The flux between two points from the potentials of the nodes nearest to them, on two
// triangles of binary-exact coordinates; a point just off the mesh on its border, and one
// outside it.
#include "calc/eval/flux_two_points.h"

#include <gtest/gtest.h>

#include <array>

#include "base/control_state.h"
#include "base/numbers.h"
#include "model/db_test_helpers.h"

namespace quelm::calc {
namespace flux_two_points_test {
namespace {

// Nodes a (0, 0), b (0.25, 0), c (0.125, 0.25), d (0.375, 0.25) with A = 0, 0.1, 0.3, 0.5;
// the first triangle lists its nodes b, c, a, the second b, d, c.
class TwoTriangles : public ::testing::Test {
 protected:
  void SetUp() override {
    const int se = model::test::add_se();
    auto node = [](float x, float y, float a) {
      int key = 0;
      model::nxt_nkey(key);
      model::writ_nod(key, 0, 0, 0, 0, x, y, a, 0.0f);
      return key;
    };
    const int a = node(0.0f, 0.0f, 0.0f), b = node(0.25f, 0.0f, 0.1f);
    const int c = node(0.125f, 0.25f, 0.3f), d = node(0.375f, 0.25f, 0.5f);
    model::test::add_element(1, se, {b, c, a});
    model::test::add_element(1, se, {b, d, c});
  }
  struct Result {
    float flux = -1.0f;
    std::array<float, 4> nodes = {-1.0f, -1.0f, -1.0f, -1.0f};
  };
  static Result between(float x1, float y1, float x2, float y2) {
    Result r;
    calc_flux_two_points({x1, x2}, {y1, y2}, r.flux, r.nodes[0], r.nodes[1], r.nodes[2],
                         r.nodes[3]);
    return r;
  }
};

TEST_F(TwoTriangles, PlaneModelsTakeTheDifferenceOfTheNearestNodes) {
  struct Case {
    const char* what;
    int coord;
    std::array<float, 4> points;
    float flux;
    std::array<float, 4> nodes;
  };
  const Case cases[] = {
      {"both points nearest to one node", kCoordCartesian, {0.01f, 0.01f, 0.02f, 0.01f}, 0.0f,
       {0.0f, 0.0f, 0.0f, 0.0f}},
      // Halfway between a and b: b comes first in the element's node order.
      {"a point halfway between two nodes", kCoordCartesian, {0.125f, 0.0625f, 0.125f, 0.24f},
       0.2f, {0.25f, 0.0f, 0.125f, 0.25f}},
      {"the points exchanged", kCoordCartesian, {0.125f, 0.24f, 0.125f, 0.0625f}, -0.2f,
       {0.125f, 0.25f, 0.25f, 0.0f}},
      {"across both elements", kCoordCartesian, {0.01f, 0.01f, 0.37f, 0.245f}, 0.5f,
       {0.0f, 0.0f, 0.375f, 0.25f}},
      {"a polar model", kCoordPolar, {0.01f, 0.01f, 0.37f, 0.245f}, 0.5f,
       {0.0f, 0.0f, 0.375f, 0.25f}},
      // Axisymmetric: |2 pi (r2 A2 - r1 A1)|; a node on the axis adds nothing.
      {"axisymmetric, from the axis", kCoordRz, {0.01f, 0.01f, 0.37f, 0.245f},
       static_cast<float>(kTwoPiDouble * 0.375 * 0.5), {0.0f, 0.0f, 0.375f, 0.25f}},
      {"axisymmetric, exchanged", kCoordRz, {0.37f, 0.245f, 0.01f, 0.01f},
       static_cast<float>(kTwoPiDouble * 0.375 * 0.5), {0.375f, 0.25f, 0.0f, 0.0f}},
      {"axisymmetric, off the axis", kCoordRz, {0.24f, 0.01f, 0.37f, 0.245f},
       static_cast<float>(kTwoPiDouble * (0.375 * 0.5 - 0.25 * 0.1)),
       {0.25f, 0.0f, 0.375f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control().coord_system = c.coord;
    const Result r = between(c.points[0], c.points[1], c.points[2], c.points[3]);
    EXPECT_NEAR(r.flux, c.flux, 1e-6f);
    EXPECT_EQ(r.nodes, c.nodes);
  }
}

// A point just off the mesh, within a quarter of the border side nearest to it (the bulge of a
// curved border between its nodes), lies on the model's border: the node of that side's
// element nearest to it.
TEST_F(TwoTriangles, APointOnTheBorderJustOffTheMeshTakesTheBordersElement) {
  struct Case {
    const char* what;
    std::array<float, 4> points;
    bool inside;
    float flux;
    std::array<float, 2> node;  // of the second point
  };
  const Case cases[] = {
      // Below the side a-b (0.25 long): 0.05 off it; a and b equally near, b first.
      {"0.05 below the side a-b", {0.01f, 0.01f, 0.125f, -0.05f}, true, 0.1f, {0.25f, 0.0f}},
      // 0.05 beyond the side b-d (0.28 long), near d.
      {"0.05 beyond the side b-d", {0.01f, 0.01f, 0.39472f, 0.17764f}, true, 0.5f,
       {0.375f, 0.25f}},
      {"0.08 below the side a-b: outside", {0.01f, 0.01f, 0.125f, -0.08f}, false, 0.0f,
       {-1.0f, -1.0f}},
  };
  control().coord_system = kCoordCartesian;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result r;
    const bool inside =
        calc_flux_two_points({c.points[0], c.points[2]}, {c.points[1], c.points[3]}, r.flux,
                             r.nodes[0], r.nodes[1], r.nodes[2], r.nodes[3]);
    EXPECT_EQ(inside, c.inside);
    EXPECT_NEAR(r.flux, c.flux, 1e-6f);
    EXPECT_EQ(r.nodes[2], c.node[0]);
    EXPECT_EQ(r.nodes[3], c.node[1]);
  }
}

TEST_F(TwoTriangles, APointOutsideTheMeshGivesNoFluxAndNoNodes) {
  for (const std::array<float, 4>& p : {std::array<float, 4>{0.5f, 0.1f, 0.01f, 0.01f},
                                        std::array<float, 4>{0.01f, 0.01f, 0.0f, 0.3f}}) {
    const Result r = between(p[0], p[1], p[2], p[3]);
    EXPECT_EQ(r.flux, 0.0f);
    EXPECT_EQ(r.nodes, (std::array<float, 4>{-1.0f, -1.0f, -1.0f, -1.0f}));
  }
}

}  // namespace
}  // namespace flux_two_points_test
}  // namespace quelm::calc
