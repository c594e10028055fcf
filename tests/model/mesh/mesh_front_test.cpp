#include "model/mesh/mesh_front.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_front_internal.h"
#include "model/mesh/mesh_settings.h"
#include "mesh_test_helpers.h"

namespace quelm::model {
namespace {

using test::add_se;
using test::check_mesh;
using test::make_ring_nodes;
using test::polygon_ring;
using test::push_arc;

constexpr double kPi = std::numbers::pi;

// A slot: a narrow opening at the air gap, a wedge and a wide body.
BoundaryRing slot_ring() {
  return polygon_ring({{-0.001, 0.0},
                       {-0.001, 0.001},
                       {-0.004, 0.003},
                       {-0.004, 0.02},
                       {0.004, 0.02},
                       {0.004, 0.003},
                       {0.001, 0.001},
                       {0.001, 0.0}},
                      {2, 6, 30, 14, 30, 6, 2, 4});
}

// A band between two arcs about the origin over `span` around the y axis: up the left radial
// side, the outer arc to the right, down the right side, the inner arc back.
BoundaryRing band_ring(double r_in, double r_out, double span, int arc_segments, int radial) {
  BoundaryRing ring;
  const double left = kPi / 2 + span / 2, right = kPi / 2 - span / 2;
  for (int k = 0; k < radial; ++k) {
    const double r = r_in + (r_out - r_in) * k / radial;
    ring.push(0, static_cast<float>(r * std::cos(left)), static_cast<float>(r * std::sin(left)));
  }
  push_arc(ring, r_out, left, right, arc_segments);
  for (int k = 0; k < radial; ++k) {
    const double r = r_out - (r_out - r_in) * k / radial;
    ring.push(0, static_cast<float>(r * std::cos(right)), static_cast<float>(r * std::sin(right)));
  }
  push_arc(ring, r_in, right, left, arc_segments);
  return ring;
}

// A whole annulus as one ring: the outer circle clockwise, a bridge inward, the inner circle
// counter-clockwise and the bridge back; the two bridge ends occur twice with the same node.
BoundaryRing annulus_ring(double r_in, double r_out, int segments) {
  BoundaryRing ring;
  push_arc(ring, r_out, 0.0, -2 * kPi, segments);
  ring.push(0, static_cast<float>(r_out), 0.0f);
  push_arc(ring, r_in, 0.0, 2 * kPi, segments);
  ring.push(0, static_cast<float>(r_in), 0.0f);
  make_ring_nodes(ring);
  const auto n = static_cast<std::size_t>(segments);
  ring.keys[n] = ring.keys[0];
  ring.keys[2 * n + 1] = ring.keys[n + 1];
  return ring;
}

TEST(FrontMesh, FillsRingsOfManyShapesWithValidElements) {
  struct Case {
    std::string name;
    std::function<BoundaryRing()> ring;  // made in the state the case runs in
    double min_angle;                    // smallest corner angle allowed, degrees
    double mean_angle = 40.0;            // smallest mean of the elements' smallest angles
  };
  const std::vector<Case> cases{
      {"convex square",
       [] { return polygon_ring({{0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}}, {10}); }, 30.0},
      {"concave L",
       [] {
         return polygon_ring({{0, 0}, {0, 0.02}, {0.01, 0.02}, {0.01, 0.01}, {0.02, 0.01}, {0.02, 0}},
                             {20, 10, 10, 10, 10, 20});
       },
       30.0},
      {"slot with a narrow opening", slot_ring, 20.0},
      {"thin band of an air gap", [] { return band_ring(0.05, 0.0505, kPi / 2, 180, 1); }, 35.0},
      // One layer across the band: the shapes follow from the node spacing.
      {"annulus joined by a bridge", [] { return annulus_ring(0.05, 0.0505, 360); }, 25.0, 25.0},
      {"strip of many nodes",
       [] { return polygon_ring({{0, 0}, {0, 0.004}, {0.2, 0.004}, {0.2, 0}}, {4, 200, 4, 200}); },
       30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    BoundaryRing ring = c.ring();
    const int se = add_se();
    int last = 0;
    ASSERT_EQ(mesh_adv_front(se, ring, 1, last), 0);
    const test::MeshReport r = check_mesh(se, ring);
    EXPECT_TRUE(r.valid()) << "inverted " << r.inverted << ", boundary " << r.boundary_misuse
                           << ", interior " << r.interior_misuse << ", area " << r.area << " of "
                           << r.ring_area;
    EXPECT_EQ(r.triangles, r.elements);
    EXPECT_GE(r.min_angle, c.min_angle);
    EXPECT_GE(r.mean_min_angle, c.mean_angle);
    EXPECT_NE(last, 0);
  }
}

// The rotor core of a four-pole surface-magnet rotor, turned by `turn` (radians): arcs of radius
// r between the magnet edges at 90 k -+ 37.5 degrees, each at the node distance d; clockwise.
BoundaryRing rotor_core_ring(double r, double d, double turn) {
  BoundaryRing ring;
  const double deg = kPi / 180.0;
  std::vector<double> edges;
  for (int k = 4; k > 0; --k) {
    edges.push_back(turn + (90.0 * k + 37.5) * deg);
    edges.push_back(turn + (90.0 * k - 37.5) * deg);
  }
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const double a0 = edges[i], a1 = i + 1 < edges.size() ? edges[i + 1] : edges[0] - 2 * kPi;
    push_arc(ring, r, a0, a1, std::max(2, static_cast<int>(std::lround((a0 - a1) * r / d))));
  }
  return ring;
}

// A magnet over `span` about the angle `turn` between the radii r_in and r_out: the inner arc at
// the node distance d_in, the outer one (at the air gap) at d_out, the sides at d_in; clockwise.
BoundaryRing magnet_ring(double r_in, double r_out, double span, double d_in, double d_out,
                         double turn) {
  BoundaryRing ring;
  const double a0 = turn - span / 2, a1 = turn + span / 2;
  const int sides = std::max(2, static_cast<int>(std::lround((r_out - r_in) / d_in)));
  for (int k = 0; k < sides; ++k) {
    const double r = r_in + (r_out - r_in) * k / sides;
    ring.push(0, static_cast<float>(r * std::cos(a1)), static_cast<float>(r * std::sin(a1)));
  }
  push_arc(ring, r_out, a1, a0, static_cast<int>(std::lround(span * r_out / d_out)));
  for (int k = 0; k < sides; ++k) {
    const double r = r_out - (r_out - r_in) * k / sides;
    ring.push(0, static_cast<float>(r * std::cos(a0)), static_cast<float>(r * std::sin(a0)));
  }
  push_arc(ring, r_in, a0, a1, static_cast<int>(std::lround(span * r_in / d_in)));
  return ring;
}

// The corners of the ring turned about the origin.
BoundaryRing turned_polygon(const std::vector<std::pair<double, double>>& corners,
                            const std::vector<int>& segments, double turn) {
  std::vector<std::pair<double, double>> t;
  for (const auto& [x, y] : corners) {
    t.emplace_back(x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn));
  }
  return polygon_ring(t, segments);
}

// A region meshed turned by any angle of a slot pitch (30 degrees) gets the elements it gets
// unturned, to 1 per cent, of the same quality: the fill follows the region's border, not the
// axes, so that the mesh of a rotor turns with it.
TEST(FrontMesh, FillsARegionTurnedWithTheSameElementCountAndQuality) {
  struct Case {
    std::string name;
    std::function<BoundaryRing(double)> ring;  // the region turned by the angle
  };
  const std::vector<std::pair<double, double>> l_shape{
      {0, 0}, {0, 0.02}, {0.01, 0.02}, {0.01, 0.01}, {0.02, 0.01}, {0.02, 0}};
  const std::vector<Case> cases{
      {"rotor core, fine", [](double t) { return rotor_core_ring(0.025, 0.45e-3, t); }},
      {"rotor core, coarser", [](double t) { return rotor_core_ring(0.025, 0.6e-3, t); }},
      {"magnet finer at the gap",
       [](double t) { return magnet_ring(0.025, 0.029, 75 * kPi / 180, 1.0e-3, 0.3e-3, t); }},
      {"concave L", [&](double t) { return turned_polygon(l_shape, {20, 10, 10, 10, 10, 20}, t); }},
  };
  auto mesh = [](BoundaryRing ring) {
    reset_state();
    const int se = add_se();
    int last = 0;
    EXPECT_EQ(mesh_adv_front(se, ring, 1, last), 0);
    return check_mesh(se, ring);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::MeshReport at0 = mesh(c.ring(0.0));
    ASSERT_TRUE(at0.valid());
    for (int step = 1; step <= 12; ++step) {
      const double degrees = 2.5 * step;
      SCOPED_TRACE(degrees);
      const test::MeshReport r = mesh(c.ring(degrees * kPi / 180));
      EXPECT_TRUE(r.valid());
      EXPECT_LE(std::abs(r.elements - at0.elements), 0.01 * at0.elements)
          << r.elements << " against " << at0.elements;
      EXPECT_NEAR(r.mean_min_angle, at0.mean_min_angle, 1.0);
    }
  }
}

TEST(FrontMesh, FillsARingOfThreePointsWithOneTriangleTurnedCounterClockwise) {
  const int se = add_se();
  BoundaryRing ring = polygon_ring({{0, 0}, {0, 0.01}, {0.01, 0}}, {1});
  int last = 0;
  ASSERT_EQ(mesh_adv_front(se, ring, 1, last), 0);
  ASSERT_EQ(get_numel(), 1);
  int e = 1;
  EleNodes nodes{};
  ASSERT_EQ(read_ele_nd(2, e, nodes), 3);
  // The ring's nodes in reverse order, starting anywhere.
  std::size_t k = 0;
  while (k < 3 && nodes[k] != ring.keys[2]) ++k;
  ASSERT_LT(k, 3u);
  EXPECT_EQ(nodes[(k + 1) % 3], ring.keys[1]);
  EXPECT_EQ(nodes[(k + 2) % 3], ring.keys[0]);
}

TEST(FrontMesh, RefusesRingsThatAreNotStrictlyClockwiseAndMakesNothing) {
  struct Case {
    std::string name;
    BoundaryRing ring;
  };
  std::vector<Case> cases;
  cases.push_back({"counter-clockwise", polygon_ring({{0, 0}, {0.01, 0}, {0.01, 0.01}, {0, 0.01}}, {2})});
  cases.push_back({"zero area", polygon_ring({{0, 0}, {0.01, 0}, {0.02, 0}, {0.01, 0}}, {1})});
  cases.push_back({"two points", polygon_ring({{0, 0}, {0.01, 0}}, {1})});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const int se = add_se();
    int last = 0;
    EXPECT_EQ(mesh_adv_front(se, c.ring, 1, last), 56);
    EXPECT_EQ(get_numnd(), 0);
    EXPECT_EQ(get_numel(), 0);
  }
}

TEST(FrontMesh, RefusesASelfCrossingRingWithoutFoldingElements) {
  const int se = add_se();
  BoundaryRing ring = polygon_ring({{0, 0}, {0, 0.03}, {0.03, 0.03}, {0.03, 0.01}, {-0.01, 0.02}},
                                   {3, 3, 2, 4, 2});
  ASSERT_EQ(ring_not_clockwise(ring.x, ring.y), 0);
  int last = 0;
  EXPECT_EQ(mesh_adv_front(se, ring, 1, last), 54);
  EXPECT_EQ(check_mesh(se, ring).inverted, 0);
}

TEST(FrontMesh, GivesRingPositionsWithoutNodeNewNodesInRingOrderFirst) {
  control().coord_system = kCoordCartesian;
  const int se = add_se();
  BoundaryRing ring = polygon_ring({{0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}}, {3});
  const int kept_1 = test::add_node(ring.x[4], ring.y[4]);
  const int kept_2 = test::add_node(ring.x[9], ring.y[9]);
  ring.keys[4] = kept_1;
  ring.keys[9] = kept_2;
  const BoundaryRing given = ring;
  int last = 0;
  ASSERT_EQ(mesh_adv_front(se, ring, 1, last), 0);
  // The ring comes back rotated; position by position the keys follow the given order.
  const auto n = given.keys.size();
  std::size_t shift = 0;
  while (shift < n && !(ring.x[0] == given.x[shift] && ring.y[0] == given.y[shift])) ++shift;
  ASSERT_LT(shift, n);
  int expected = 3;  // the two kept nodes come first
  for (std::size_t i = 0; i < n; ++i) {
    const int key = ring.keys[(i + n - shift) % n];
    if (given.keys[i] != 0) {
      EXPECT_EQ(key, given.keys[i]);
    } else {
      EXPECT_EQ(key, expected++);
    }
    float x = 0, y = 0;
    node_xy(key, x, y);
    EXPECT_EQ(x, given.x[i]);
    EXPECT_EQ(y, given.y[i]);
  }
  EXPECT_TRUE(check_mesh(se, ring).valid());
}

TEST(FrontMesh, StartsACartesianMeshAtThePointLeftOfAndBelowEveryEarlierChoice) {
  control().coord_system = kCoordCartesian;
  const std::vector<std::pair<double, double>> pentagon{
      {0.001, 0.002}, {0.001, 0.01}, {0.01, 0.01}, {0.01, 0.0}, {0.0015, 0.0}};
  struct Case {
    int first;  // position of the pentagon that the ring starts with
    std::pair<double, double> start;
  };
  // Started at the upper left point, the lower point further right does not replace it;
  // started at that lower point, the upper left one is not lower and does not replace it.
  const Case cases[] = {{0, {0.001, 0.002}}, {4, {0.0015, 0.0}}};
  for (const Case& c : cases) {
    reset_state();
    control().coord_system = kCoordCartesian;
    std::vector<std::pair<double, double>> corners;
    for (std::size_t i = 0; i < pentagon.size(); ++i)
      corners.push_back(pentagon[(i + static_cast<std::size_t>(c.first)) % pentagon.size()]);
    BoundaryRing ring = polygon_ring(corners, {1});
    const int se = add_se();
    int last = 0;
    ASSERT_EQ(mesh_adv_front(se, ring, 1, last), 0);
    EXPECT_EQ(ring.x[0], static_cast<float>(c.start.first));
    EXPECT_EQ(ring.y[0], static_cast<float>(c.start.second));
  }
}

TEST(FrontMesh, StartsAPolarMeshOnTheSmallestRadiusAtTheLargestAngle) {
  ASSERT_EQ(control().coord_system, kCoordPolar);
  BoundaryRing ring = band_ring(0.05, 0.052, kPi / 6, 20, 2);
  // Begin the ring on the outer arc.
  std::rotate(ring.keys.begin(), ring.keys.begin() + 5, ring.keys.end());
  std::rotate(ring.x.begin(), ring.x.begin() + 5, ring.x.end());
  std::rotate(ring.y.begin(), ring.y.begin() + 5, ring.y.end());
  const int se = add_se();
  int last = 0;
  ASSERT_EQ(mesh_adv_front(se, ring, 1, last), 0);
  const double left = kPi / 2 + kPi / 12;
  EXPECT_NEAR(ring.x[0], 0.05 * std::cos(left), 1e-7);
  EXPECT_NEAR(ring.y[0], 0.05 * std::sin(left), 1e-7);
  EXPECT_EQ(control().coord_system, kCoordPolar);  // restored
}

TEST(FrontMesh, WithSignFlagZeroNegatesTheSuperelementKeyButListsElementsUnderIt) {
  const int se = add_se();
  BoundaryRing ring = polygon_ring({{0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}}, {6});
  int last = 0;
  ASSERT_EQ(mesh_adv_front(se, ring, 0, last), 0);
  std::vector<std::int32_t> listed;
  int key = se;
  get_se_ele(2, key, listed);
  EXPECT_EQ(static_cast<int>(listed.size()), get_numel());
  for (std::int32_t e : listed) {
    int ek = e, type = 0, sekey = 0;
    float r1, r2, m1, m2;
    read_ele_sign(2, ek, type, sekey, r1, r2, m1, m2);
    EXPECT_EQ(sekey, -se);
  }
  EXPECT_TRUE(check_mesh(se, ring).valid());
}

TEST(FrontMesh, StopsAtTheNodeLimitWithItsMessage) {
  for (int i = 0; i < kMaxNodes - 50; ++i) test::add_node(1.0f, 1.0f);
  const int se = add_se();
  BoundaryRing ring = polygon_ring({{0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}}, {10});
  int last = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(mesh_adv_front(se, ring, 1, last), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Mesh generation not successful !!! Limit of nodes reached 1"),
            std::string::npos);
  EXPECT_LT(get_numnd(), kMaxNodes);
}

TEST(FrontMesh, StopsAtTheElementLimitWithItsMessage) {
  for (int i = 0; i < kMaxElements - 10; ++i) {
    int key;
    nxt_ekey(key);
    writ_ele(key, 1, 0, 1.0f, 1.0f, 0.0f, 0.0f);
  }
  const int se = add_se();
  BoundaryRing ring = polygon_ring({{0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}}, {10});
  int last = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(mesh_adv_front(se, ring, 1, last), 3);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Mesh generation not successful !!! Limit of elements reached 2"),
            std::string::npos);
  EXPECT_LT(get_numel(), kMaxElements);
}

// ---- Front operations on fronts set up by hand ------------------------------------------------

// A front over the ring (nodes made where missing), with its angles, as the front loop
// starts it.
void start_front(front::Front& f, BoundaryRing& ring, int se = 0) {
  make_ring_nodes(ring);
  const int n = ring.size();
  for (int i = 0; i < n; ++i) {
    auto u = static_cast<std::size_t>(i);
    f.x[u + 1] = ring.x[u];
    f.y[u + 1] = ring.y[u];
    f.keys[u + 1] = ring.keys[u];
  }
  f.se = se;
  front::front_init(f, n);
  const front::EdgeStats stats = front::front_edge_stats(f);
  f.h = (stats.shortest + stats.mean) / 2.0f;
  front::front_angles(f, f.p, f.length);
}

TEST(FrontOps, DirectionAnglesLieInZeroTo360WithExactAxes) {
  EXPECT_EQ(front::dir_angle(1.0, 0.0), 90.0f);
  EXPECT_EQ(front::dir_angle(-1.0, 0.0), 270.0f);
  EXPECT_EQ(front::dir_angle(0.0, 0.0), 0.0f);
  EXPECT_NEAR(front::dir_angle(-1.0, 1.0), 315.0f, 1e-4f);
  EXPECT_NEAR(front::dir_angle(1.0, -1.0), 135.0f, 1e-4f);
}

TEST(FrontOps, AnglesAreInteriorAnglesOfTheClockwiseFront) {
  front::Front f;
  // A clockwise L: the corner at (1, 1) is reflex.
  BoundaryRing ring = polygon_ring({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, {1});
  start_front(f, ring);
  EXPECT_NEAR(f.ang(1), 90.0f, 1e-4f);
  EXPECT_NEAR(f.ang(4), 270.0f, 1e-4f);
  EXPECT_NEAR(f.ang(2), 90.0f, 1e-4f);
}

TEST(FrontOps, EarCutIsRefusedWhenTheFrontReachesIntoTheEar) {
  // The ear at B = (0, 2) between A = (0, 0) and C = (2, 0); a notch from below reaches up to
  // its tip T.
  struct Case {
    std::string name;
    std::pair<double, double> tip;
    bool valid;
  };
  const Case cases[] = {
      {"notch below the ear", {1.0, -0.5}, true},
      {"tip inside the ear", {0.5, 0.5}, false},
      {"tip on the new edge", {1.0, 0.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    front::Front f;
    BoundaryRing ring = polygon_ring({{0, 0},
                                      {0, 2},
                                      {2, 0},
                                      {2, -2},
                                      {1, -2},
                                      c.tip,
                                      {0.8, -2},
                                      {-1, -2},
                                      {-1, 0}},
                                     {1});
    ASSERT_EQ(ring_not_clockwise(ring.x, ring.y), 0);
    start_front(f, ring);
    // Pointer at the last index: A = 1, B = 2, C = 3.
    EXPECT_EQ(front::ear_cut_valid(f, f.length), c.valid);
  }
}

TEST(FrontOps, EarCutIsRefusedWhenAFrontNodeLiesOnItsNewEdge) {
  // A four-node front: the ear at B = (1, 2) between A = (0, 0) and C = (2, 0); the fourth node
  // D closes the front below. On the new edge C-A the cut would leave A, C, D in a line.
  struct Case {
    std::string name;
    std::pair<double, double> d;
    bool valid;
  };
  const Case cases[] = {
      {"D below the new edge", {1.0, -0.5}, true},
      {"D on the new edge", {1.0, 0.0}, false},
      {"D on the new edge near C", {1.999, 0.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    front::Front f;
    BoundaryRing ring = polygon_ring({{0, 0}, {1, 2}, {2, 0}, c.d}, {1});
    ASSERT_EQ(ring_not_clockwise(ring.x, ring.y), 0);
    start_front(f, ring);
    EXPECT_EQ(front::ear_cut_valid(f, f.length), c.valid);
  }
}

TEST(FrontMesh, NeverPlacesANewNodeOnTopOfANodeOfTheFront) {
  // Rectangles whose corner points fall exactly on boundary or inner nodes made before.
  struct Case {
    double width, height;
    std::vector<int> segments;
  };
  const Case cases[] = {
      {0.1, 0.1, {3, 2, 3, 2}}, {0.1, 0.1, {4, 2, 2, 2}}, {0.1, 0.05, {3, 2, 3, 2}},
      {0.03, 0.1, {2, 2, 2, 2}}, {0.1, 0.1, {1, 1, 1, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " sides "
                                    << testing::PrintToString(c.segments));
    reset_state();
    const int se = add_se();
    BoundaryRing ring =
        polygon_ring({{0, 0}, {0, c.height}, {c.width, c.height}, {c.width, 0}}, c.segments);
    int last = 0;
    ASSERT_EQ(mesh_adv_front(se, ring, 1, last), 0);
    const test::MeshReport r = check_mesh(se, ring);
    EXPECT_TRUE(r.valid());
    EXPECT_NEAR(r.area, r.ring_area, 1e-9 * r.ring_area);
    std::vector<std::pair<float, float>> points;
    for (int key = 1; key <= get_numnd(); ++key) {
      float x = 0, y = 0;
      node_xy(key, x, y);
      points.emplace_back(x, y);
    }
    std::sort(points.begin(), points.end());
    EXPECT_EQ(std::adjacent_find(points.begin(), points.end()), points.end());
  }
}

TEST(FrontOps, ANodeOnTheEarBoundaryDoesNotBlockTheCut) {
  // The front touches the ear's edge A-B from outside at (0, 1).
  front::Front f;
  BoundaryRing ring =
      polygon_ring({{0, 0}, {0, 2}, {2, 2}, {2, -1}, {-1, -1}, {-1, 1}, {0, 1}, {-0.5, 0}}, {1});
  ASSERT_EQ(ring_not_clockwise(ring.x, ring.y), 0);
  start_front(f, ring);
  // Pointer at the last index: A = (0, 0), B = (0, 2), C = (2, 2).
  EXPECT_TRUE(front::ear_cut_valid(f, f.length));
}

TEST(FrontOps, CleaningPassOffersOnlyCornersOfAtMost140DegreesBetweenUnevenEdges) {
  struct Case {
    double angle;   // degrees at the corner B
    double length;  // of the edge B-C, the edge A-B being 1
    bool cut;
  };
  const Case cases[] = {{139.99, 4.01, true}, {139.99, 3.99, false}, {141.0, 4.01, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " " << c.length);
    reset_state();
    const int se = add_se();
    // A at (0, 0), B at (1, 0); C at `length` from B with the interior angle at B; the front
    // closes through two far points so that no other corner qualifies.
    const double turn = (180.0 - c.angle) * kPi / 180.0;  // clockwise turn at B
    const double cx = 1.0 + c.length * std::cos(-turn), cy = c.length * std::sin(-turn);
    BoundaryRing ring;
    ring.push(0, 0.0f, 0.0f);
    ring.push(0, 1.0f, 0.0f);
    ring.push(0, static_cast<float>(cx), static_cast<float>(cy));
    ring.push(0, static_cast<float>(cx), -6.0f);
    ring.push(0, -2.0f, -6.0f);
    ring.push(0, -2.0f, 0.0f);
    ASSERT_EQ(ring_not_clockwise(ring.x, ring.y), 0);
    front::Front f;
    start_front(f, ring, se);
    f.p = 6;  // the pointer before A
    EXPECT_EQ(front::front_cut_uneven(f), 0);
    EXPECT_EQ(get_numel(), c.cut ? 1 : 0);
  }
}

TEST(FrontMesh, ClosesASquareFrontByEarCutsWithoutInnerNodes) {
  const int se = add_se();
  BoundaryRing ring = polygon_ring({{0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}}, {1});
  int last = 0;
  ASSERT_EQ(mesh_adv_front(se, ring, 1, last), 0);
  EXPECT_EQ(get_numel(), 2);
  EXPECT_EQ(get_numnd(), 4);
}

TEST(FrontOps, ApexInsertionPlacesTheApexCloserWithSignFlagZero) {
  // A long straight front of equal edges: the regular rule puts the apex over the edge at the
  // edge length from A (0.6 of it with sign flag 0).
  for (int sign : {1, 0}) {
    SCOPED_TRACE(sign);
    reset_state();
    const int se = add_se();
    BoundaryRing ring = polygon_ring({{0, 0}, {0, 2}, {10, 2}, {10, 0}}, {2, 10, 2, 10});
    front::Front f;
    f.sign_flag = sign;
    start_front(f, ring, se);
    // The top edge from index 5 at (2, 2) to index 6 at (3, 2): the pointer two places before.
    int key = 0;
    ASSERT_EQ(front::front_add_apex(f, 3, 1.6f, key), 0);
    ASSERT_NE(key, 0);
    float x = 0, y = 0;
    node_xy(key, x, y);
    const double d = sign == 0 ? 0.6 : 1.0;
    EXPECT_NEAR(x, 2.0 + d / 2, 1e-5);
    EXPECT_NEAR(y, 2.0 - d * std::sin(kPi / 3), 1e-5);
  }
}

TEST(FrontOps, ApexInsertionStopsWithStatus1WhenTheFrontIsFullAndNoEdgeIsUsable) {
  front::Front f;
  BoundaryRing ring = polygon_ring({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {1});
  start_front(f, ring);
  int key = 0;
  EXPECT_EQ(front::front_advance(f, f.length + 2, key), 1);
  EXPECT_EQ(front::front_advance(f, front::kFrontCapacity, key), 0);
  EXPECT_EQ(key, 0);
}

}  // namespace
}  // namespace quelm::model
