#include "model/transform/region_deform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/replayed_picks.h"
#include "grf/view_hooks.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/templates/template_state.h"

namespace quelm::model::region_deform_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

using Keys = std::vector<std::int32_t>;

struct Pos {
  float x, y;
};
Pos pos(int key) {
  const NodTable& t = db().nod_table;
  return {t.x[static_cast<std::size_t>(key)], t.y[static_cast<std::size_t>(key)]};
}
double radius(int key) { return std::hypot(pos(key).x, pos(key).y); }
double distance(int a, int b) {
  return std::hypot(double(pos(a).x) - pos(b).x, double(pos(a).y) - pos(b).y);
}
int polar_node(double r, double deg) {
  const double a = deg * std::numbers::pi / 180.0;
  return add_node(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
}

// The closed square (0, 0)-(0.1, 0.1), its first point repeated.
const std::vector<float> kSquareX{0.0f, 0.1f, 0.1f, 0.0f, 0.0f};
const std::vector<float> kSquareY{0.0f, 0.0f, 0.1f, 0.1f, 0.0f};

TEST(RegionSelection, WithoutMeshOnlyChainEndNodesAreSelected) {
  const int a = add_node(0.02f, 0.05f), b = add_node(0.08f, 0.05f), m = add_node(0.05f, 0.05f);
  add_chain(a, b, m);
  const int c = add_node(0.2f, 0.05f), d = add_node(0.3f, 0.05f), n = add_node(0.25f, 0.05f);
  add_chain(c, d, n);
  Keys elements{99}, nodes{99};
  deform_region_nodes(5, kSquareX, kSquareY, elements, nodes);
  EXPECT_TRUE(elements.empty());
  EXPECT_EQ(nodes, (Keys{a, b}));
  deform_region_nodes_2(5, kSquareX, kSquareY, elements, nodes);
  EXPECT_TRUE(elements.empty());
  EXPECT_EQ(nodes, (Keys{c, d}));
}

// Triangles about the right side x = 0.1 of the square: one wholly inside, one with a corner
// on the side and the others inside, one with that corner and the others outside.
TEST(RegionSelection, ANodeOnTheOutlineKeepsAnElementOutOfTheInsideOnly) {
  const int se = add_se();
  const int on = add_node(0.1f, 0.05f);
  const int i1 = add_node(0.05f, 0.04f), i2 = add_node(0.05f, 0.06f), i3 = add_node(0.03f, 0.05f);
  const int o1 = add_node(0.15f, 0.04f), o2 = add_node(0.15f, 0.06f);
  const int inside = add_element(1, se, {i3, i1, i2});
  const int touching_in = add_element(1, se, {i1, on, i2});
  const int touching_out = add_element(1, se, {o1, o2, on});
  Keys elements, nodes;
  deform_region_nodes(5, kSquareX, kSquareY, elements, nodes);
  EXPECT_EQ(elements, Keys{inside});
  EXPECT_EQ(nodes, (Keys{i3, i1, i2}));
  deform_region_nodes_2(5, kSquareX, kSquareY, elements, nodes);
  EXPECT_EQ(elements, Keys{touching_out});
  EXPECT_EQ(nodes, (Keys{o1, o2, on}));
  (void)touching_in;
}

TEST(RegionShift, ListedNodesMoveAndMidSideNodesFollow) {
  control().coord_system = kCoordCartesian;
  const int a = add_node(0.0f, 0.0f), b = add_node(0.02f, 0.0f), m = add_node(0.01f, 0.0f);
  const int fixed = add_node(0.05f, 0.05f);
  add_chain(a, b, m);
  translate_nodes(0.01f, 0.02f, Keys{a, b});
  EXPECT_FLOAT_EQ(pos(a).x, 0.01f);
  EXPECT_FLOAT_EQ(pos(a).y, 0.02f);
  EXPECT_FLOAT_EQ(pos(b).x, 0.03f);
  EXPECT_FLOAT_EQ(pos(m).x, 0.02f);
  EXPECT_FLOAT_EQ(pos(m).y, 0.02f);
  EXPECT_EQ(pos(fixed).x, 0.05f);
}

// A stator-like region of a polar model: iron between radii 0.08 and 0.12, tooth feet at 0,
// 45 and 90 degrees on radius 0.1, yoke nodes beyond the feet and tooth nodes in front of them.
class EllipticDeformation : public testing::Test {
 protected:
  static constexpr float kAmp = 0.002f;
  int iron_se = 0, iron = 0;
  int f0 = 0, f45 = 0, f90 = 0;
  int n0 = 0, n45 = 0, n90 = 0;
  int t90a = 0, t90b = 0, t45a = 0, t45b = 0;
  Keys elements, nodes;

  void SetUp() override {
    control().coord_system = kCoordPolar;
    set_window_extent(-0.15f, -0.15f, 0.15f, 0.15f, 0);
    iron_se = add_se();
    iron = add_element(1, iron_se,
                       {polar_node(0.08, 180.0), polar_node(0.12, 180.0), polar_node(0.1, 185.0)},
                       0.001f);
    f0 = polar_node(0.1, 0.0);
    f45 = polar_node(0.1, 45.0);
    f90 = polar_node(0.1, 90.0);
    n0 = polar_node(0.11, 0.0);
    n45 = polar_node(0.11, 45.0);
    n90 = polar_node(0.11, 90.0);
    t90a = add_node(0.003f, 0.09f);
    t90b = add_node(-0.004f, 0.085f);
    t45a = polar_node(0.09, 48.0);
    t45b = polar_node(0.085, 42.0);
    elements = {iron};
    nodes = {n0, n45, n90, f0, f45, f90, t90a, t90b, t45a, t45b};
  }
  void feet(const Keys& keys) {
    TeethFootNodes& t = *state().model.teeth_feet;
    t.count = static_cast<int>(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) t.keys[i] = keys[i];
  }
};

TEST_F(EllipticDeformation, TheYokeSideTakesTheEllipseAfterTheInwardShift) {
  feet({f0, f45, f90});
  def_teeth_feet(kAmp, 0.1f, elements, nodes, 1);
  // The ellipse has the semi-axes 0.08 (smallest iron radius) along x and 0.082 along y.
  const double a = 0.08, b = 0.08 + kAmp;
  auto ellipse = [&](double deg) {
    const double c = std::cos(deg * std::numbers::pi / 180), s = std::sin(deg * std::numbers::pi / 180);
    return 1.0 / std::sqrt(c * c / (a * a) + s * s / (b * b)) - a;
  };
  struct Case {
    int node;
    double expected;
  } cases[] = {
      {n0, 0.11 - kAmp / 2},               // on the axis: only the shift
      {n90, 0.11 + kAmp / 2},              // -amp/2 + amp
      {n45, 0.11 - kAmp / 2 + ellipse(45)},
  };
  for (const Case& c : cases) EXPECT_NEAR(radius(c.node), c.expected, 2e-7) << c.node;
  EXPECT_NEAR(std::atan2(pos(n45).y, pos(n45).x), std::numbers::pi / 4, 1e-6);
}

TEST_F(EllipticDeformation, ToothNodesMoveRigidlyWithTheirFoot) {
  feet({f0, f45, f90});
  // Positions after the uniform shift, as the feet are saved.
  auto shifted = [](int key) {
    const double r = radius(key), k = (r - kAmp / 2) / r;
    return Pos{static_cast<float>(pos(key).x * k), static_cast<float>(pos(key).y * k)};
  };
  const Pos foot90 = shifted(f90), tooth90 = shifted(t90a);
  auto apart = [](Pos p, Pos q) { return std::hypot(double(p.x) - q.x, double(p.y) - q.y); };
  const double d45 = apart(shifted(t45a), shifted(t45b)), d90 = apart(shifted(t90a), shifted(t90b));
  const Pos before45 = pos(t45a);
  def_teeth_feet(kAmp, 0.1f, elements, nodes, 1);
  // The tooth on the axis is carried by its foot's move unturned: same offset to the foot.
  EXPECT_NEAR(pos(t90a).x - pos(f90).x, tooth90.x - foot90.x, 1e-7);
  EXPECT_NEAR(pos(t90a).y - pos(f90).y, tooth90.y - foot90.y, 1e-7);
  EXPECT_NEAR(radius(f90), 0.1 + kAmp / 2, 2e-7);
  // The slanted tooth turns with the contour but keeps the shape it had after the shift.
  EXPECT_NEAR(distance(t45a, t45b), d45, 1e-7);
  EXPECT_NEAR(distance(t90a, t90b), d90, 1e-7);
  EXPECT_GT(std::hypot(pos(t45a).x - before45.x, pos(t45a).y - before45.y), 1e-4);
  // Tooth nodes are left negated in the list, the rest positive.
  EXPECT_EQ(nodes, (Keys{n0, n45, n90, f0, f45, f90, -t90a, -t90b, -t45a, -t45b}));
}

TEST_F(EllipticDeformation, TheFirstFootRepeatedLastAddsNoTooth) {
  feet({f0, f45, f90, f0});
  def_teeth_feet(kAmp, 0.1f, elements, nodes, 1);
  EXPECT_EQ(state().model.teeth_feet->count, 3);
  EXPECT_NEAR(radius(n90), 0.11 + kAmp / 2, 2e-7);
}

TEST_F(EllipticDeformation, WithoutIronTheGivenRadiusIsTheReference) {
  feet({f0, f45, f90});
  elements.clear();
  def_teeth_feet(kAmp, 0.1f, elements, nodes, 1);
  EXPECT_NEAR(radius(n0), 0.11 - kAmp / 2, 2e-7);
  EXPECT_NEAR(radius(n90), 0.11 + kAmp / 2, 2e-7);
}

TEST_F(EllipticDeformation, ModeZeroWithIronOnlyShiftsOutwards) {
  feet({f0, f45, f90});
  // A chain between two listed nodes whose mid-side node is left off its chain.
  const int mid = add_node(0.05f, 0.05f);
  add_chain(n0, n90, mid);
  def_teeth_feet(kAmp, 0.1f, elements, nodes, 0);
  for (int key : {n0, n45, n90}) EXPECT_NEAR(radius(key), 0.11 + kAmp / 2, 2e-7);
  EXPECT_NEAR(radius(t90a), std::hypot(0.003, 0.09) + kAmp / 2, 2e-7);
  // No mid-side node update.
  EXPECT_EQ(pos(mid).x, 0.05f);
  EXPECT_EQ(pos(mid).y, 0.05f);
}

TEST_F(EllipticDeformation, NothingHappensOutsidePolarModelsOrWithoutAmplitude) {
  feet({f0, f45, f90});
  const Pos before = pos(n90);
  def_teeth_feet(0.0f, 0.1f, elements, nodes, 1);
  control().coord_system = kCoordCartesian;
  def_teeth_feet(kAmp, 0.1f, elements, nodes, 1);
  EXPECT_EQ(pos(n90).x, before.x);
  EXPECT_EQ(pos(n90).y, before.y);
}

// Feet a template adds come after those held, each once, by their angle from 0 to 360 degrees
// (a foot just below the x axis last), while the list has room.
TEST_F(EllipticDeformation, AddedFeetFollowTheHeldOnesOnceInAngularOrder) {
  const int f350 = polar_node(0.1, -10.0);
  feet({f45});
  add_teeth_feet(Keys{f90, f350, f0, f45, f0});
  const TeethFootNodes& t = *state().model.teeth_feet;
  ASSERT_EQ(t.count, 4);
  EXPECT_EQ((Keys{t.keys[0], t.keys[1], t.keys[2], t.keys[3]}), (Keys{f45, f0, f90, f350}));

  feet(Keys(kMaxTeethFeet - 2, n0));
  add_teeth_feet(Keys{f90, f45, f0});
  EXPECT_EQ(t.count, kMaxTeethFeet);
  EXPECT_EQ(t.keys[kMaxTeethFeet - 2], f0);
  EXPECT_EQ(t.keys[kMaxTeethFeet - 1], f45);
}

using LoggedPicks = grf::test::ReplayedPicks;

TEST_F(EllipticDeformation, InBatchWithoutFeetNothingIsAskedForOrMoved) {
  const Pos before = pos(n90);
  def_teeth_feet(kAmp, 0.1f, elements, nodes, 1);
  EXPECT_EQ(state().model.teeth_feet->count, 0);
  EXPECT_EQ(pos(n90).x, before.x);
  EXPECT_EQ(pos(n90).y, before.y);
}

TEST_F(EllipticDeformation, PickedFeetLieOnTheCircleOfTheFirstPick) {
  auto owned = std::make_unique<LoggedPicks>();
  LoggedPicks& picks = *owned;
  grf::install_view_hooks(std::move(owned));
  picks.pick(pos(f0).x, pos(f0).y);
  picks.pick(pos(f45).x * 1.08f, pos(f45).y * 1.08f);  // nearer n45, taken on the foot circle
  picks.pick(pos(f90).x, pos(f90).y);
  picks.pick(pos(f0).x, pos(f0).y);  // back to the first foot
  picks.pick(0.0f, 0.0f, kKeyEndPicking);
  def_teeth_feet(kAmp, 0.1f, elements, nodes, 1);
  const TeethFootNodes& t = *state().model.teeth_feet;
  ASSERT_EQ(t.count, 3);
  EXPECT_EQ(t.keys[0], f0);
  EXPECT_EQ(t.keys[1], f45);
  EXPECT_EQ(t.keys[2], f90);
  EXPECT_NEAR(radius(n90), 0.11 + kAmp / 2, 2e-7);
}

TEST_F(EllipticDeformation, PickingStopsWhenTheFootListIsFull) {
  auto owned = std::make_unique<LoggedPicks>();
  LoggedPicks& picks = *owned;
  grf::install_view_hooks(std::move(owned));
  for (int i = 0; i < kMaxTeethFeet + 5; ++i) {
    const Pos p = pos(i % 2 == 0 ? f0 : f45);
    picks.pick(p.x, p.y);
  }
  def_teeth_feet(kAmp, 0.1f, elements, nodes, 1);
  EXPECT_EQ(state().model.teeth_feet->count, kMaxTeethFeet);
  EXPECT_EQ(picks.pending.size(), 5u);
}

}  // namespace
}  // namespace quelm::model::region_deform_test
