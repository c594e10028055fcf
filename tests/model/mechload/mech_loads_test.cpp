// The mechanical loads by script: node forces, surface pressures along node chains, force
// densities in regions, the speed, and the temperatures and material of regions.
#include "model/mechload/mech_loads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/materials/mech_model_data.h"
#include "model/mechload/mech_region_defs.h"

namespace quelm::model {
namespace mech_loads_test {
namespace {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

constexpr double kPi = 3.14159265358979323846;

// Makes a superelement with a Young's modulus. The default is above zero; the force density test
// passes 0 to get a region that takes no mechanical load.
int mech_se(float e = 2.1e11f) {
  const int se = add_se();
  db().se_table.e_modul[static_cast<std::size_t>(se)] = e;
  return se;
}

// A 10 mm chain from s to e (metres) with a triangle on it, and, when asked, a middle node.
struct Chain {
  // Node numbers start at 1, so m is 0 when the chain has no middle node, and loops over the nodes
  // must skip it.
  int s, e, m, key;
};

// The apex is the chain vector turned 90 degrees counter-clockwise at the start node, so the
// triangle lies to the left of the chain. From (0, 0) to (0.01, 0) the apex is (0, 0.01). Swapping
// the ends therefore puts the element on the other side as well.
Chain chain(float xs, float ys, float xe, float ye, bool middle) {
  Chain c{};
  c.s = add_node(xs, ys);
  c.e = add_node(xe, ye);
  c.m = middle ? add_node(0.5f * (xs + xe), 0.5f * (ys + ye)) : 0;
  c.key = add_chain(c.s, c.e, c.m);
  const int apex = add_node(xs + (ys - ye), ys + (xe - xs));
  add_element(1, mech_se(), {c.s, c.e, apex});
  return c;
}

TEST(SurfacePressure, AChainOfTenMillimetresSharesTheForceAmongItsNodes) {
  struct Case {
    const char* name;
    bool middle;
    double share;  // N per mm of axial length, each node
  };
  // 1e6 Pa over 0.01 m is 10000 N per metre of axial length, or 10 N/mm. Two nodes take 5 each and
  // three take 10/3 each, in equal parts with no extra weight for the middle node.
  for (const Case& c : {Case{"end nodes only", false, 5.0}, Case{"with a middle node", true, 10.0 / 3.0}}) {
    reset_state();
    control().coord_system = kCoordCartesian;
    const Chain ch = chain(0.0f, 0.0f, 0.01f, 0.0f, c.middle);
    // Set beforehand so that the check at the end of the loop can see the load call clear it.
    mech_state().results_valid = 1;
    std::string message;
    ASSERT_EQ(lua_set_surface_pressure(0.0f, 0.0f, 0.01f, 0.0f, 1e6f, -2e6f, message), kLoadOk)
        << c.name;
    for (int node : {ch.s, ch.e, ch.m}) {
      if (node == 0) continue;
      EXPECT_NEAR(force_x(node), c.share, 1e-5) << c.name;
      // In a Cartesian model the last two values are x and y components, so -2e6 gives twice the x
      // share with the opposite sign.
      EXPECT_NEAR(force_y(node), -2.0 * c.share, 1e-5) << c.name;
    }
    EXPECT_EQ(mech_state().results_valid, 0) << c.name;
  }
}

TEST(SurfacePressure, InAPolarModelAngleZeroPushesAwayFromTheOriginWhicheverWayTheChainRuns) {
  struct Case {
    const char* name;
    bool reversed;
    float angle;
    double fx, fy;
  };
  // The chain is centred on the x axis at radius 0.05, so its radial direction is +x. Both nodes
  // expect the same force although they lie about 5.7 degrees to either side of the axis: the
  // direction is taken once for the chain and not from each node's own radius.
  const Case cases[] = {
      {"angle 0", false, 0.0f, 5.0, 0.0},
      {"angle 0, chain reversed", true, 0.0f, 5.0, 0.0},
      {"angle 90 turns counter-clockwise", false, 90.0f, 0.0, 5.0},
  };
  for (const Case& c : cases) {
    reset_state();
    control().coord_system = kCoordPolar;
    // Reversing the stored chain also moves its triangle from the inner to the outer side, while
    // the points passed to the call keep their order. The force must depend on neither.
    const Chain ch = c.reversed ? chain(0.05f, 0.005f, 0.05f, -0.005f, false)
                                : chain(0.05f, -0.005f, 0.05f, 0.005f, false);
    std::string message;
    ASSERT_EQ(lua_set_surface_pressure(0.05f, -0.005f, 0.05f, 0.005f, 1e6f, c.angle, message),
              kLoadOk);
    for (int node : {ch.s, ch.e}) {
      EXPECT_NEAR(force_x(node), c.fx, 1e-5) << c.name;
      EXPECT_NEAR(force_y(node), c.fy, 1e-5) << c.name;
    }
  }
}

TEST(SurfacePressure, BothPointsOnOneNodeApplyNothingAndAModelWithoutChainsHasNoNode) {
  control().coord_system = kCoordCartesian;
  std::string message;
  EXPECT_EQ(lua_set_surface_pressure(0.0f, 0.0f, 0.0f, 0.0f, 1e6f, 0.0f, message), kLoadNotFound);
  EXPECT_EQ(message, "Node not found");
  const Chain ch = chain(0.0f, 0.0f, 0.01f, 0.0f, false);
  // The second point is 1 mm from the start node and 10 mm or so from the end node, so both points
  // resolve to the start node. No chain lies between them, and the call succeeds without adding a
  // force.
  EXPECT_EQ(lua_set_surface_pressure(0.0f, 0.0f, 0.0f, 0.001f, 1e6f, 0.0f, message), kLoadOk);
  EXPECT_EQ(force_x(ch.s), 0.0f);
  EXPECT_EQ(force_x(ch.e), 0.0f);
}

TEST(NodeForce, ReplacesTheNodesLoadInNewtonsPerMillimetre) {
  control().coord_system = kCoordCartesian;
  const Chain ch = chain(0.0f, 0.0f, 0.01f, 0.0f, false);
  std::string message;
  ASSERT_EQ(lua_set_surface_pressure(0.0f, 0.0f, 0.01f, 0.0f, 1e6f, 0.0f, message), kLoadOk);
  // The point is 0.1 mm beside the start node and still selects it. 2000 N/m is stored as 2 N/mm
  // and overwrites the 5 N/mm left by the pressure instead of adding to it.
  ASSERT_EQ(lua_set_node_force(0.0001f, 0.0f, 2000.0f, -500.0f, message), kLoadOk);
  EXPECT_FLOAT_EQ(force_x(ch.s), 2.0f);
  EXPECT_FLOAT_EQ(force_y(ch.s), -0.5f);
  EXPECT_FLOAT_EQ(force_x(ch.e), 5.0f);  // the pressure's share stays on the other node
}

TEST(NodeForce, APolarForceAlongTheRadiusIsStoredCartesianAndReadBackAsMagnitudeAndAngle) {
  for (double theta_deg : {0.0, 30.0, 135.0, 260.0}) {
    reset_state();
    control().coord_system = kCoordPolar;
    const double t = theta_deg * kPi / 180.0;
    const auto x = static_cast<float>(0.05 * std::cos(t)), y = static_cast<float>(0.05 * std::sin(t));
    // The chain runs outward along the radius from 0.05 to 0.06, so its start node sits exactly at
    // the loaded point.
    const Chain ch = chain(x, y, 1.2f * x, 1.2f * y, false);
    std::string message;
    ASSERT_EQ(lua_set_node_force(x, y, 100000.0f, 0.0f, message), kLoadOk);  // 100 N/mm
    EXPECT_NEAR(force_x(ch.s), 100.0 * std::cos(t), 1e-3) << theta_deg;
    EXPECT_NEAR(force_y(ch.s), 100.0 * std::sin(t), 1e-3) << theta_deg;
    float magnitude = 0.0f, angle = 0.0f, fx = 0.0f, fy = 0.0f;
    node_force_value(magnitude, angle, -ch.s, fx, fy);
    EXPECT_NEAR(magnitude, 100.0, 1e-3) << theta_deg;
    // An angle of zero may come back just below 360 through rounding. The smaller of the angle and
    // its complement to 360 treats 359.9999 as 0.0001.
    EXPECT_NEAR(std::min<double>(angle, 360.0 - angle), 0.0, 1e-3) << theta_deg;
  }
}

TEST(NodeForce, AModelWithoutNodeChainsHasNoNode) {
  add_node(0.0f, 0.0f);
  std::string message;
  // A node exists right at the point, but the search goes over nodes on chains, so it is not
  // found.
  EXPECT_EQ(lua_set_node_force(0.0f, 0.0f, 1.0f, 1.0f, message), kLoadNotFound);
  EXPECT_EQ(message, "Node not found");
}

// A triangle of 2 mm² with its corner at the origin, in a superelement of modulus e.
std::vector<int> small_triangle(float e) {
  const int a = add_node(0.0f, 0.0f), b = add_node(0.002f, 0.0f), c = add_node(0.0f, 0.002f);
  add_element(1, mech_se(e), {a, b, c});
  return {a, b, c};
}

TEST(ForceDensity, EachNodeTakesItsShareOfTheElementAreaOnlyInTheMechanicalModel) {
  // 1e9 N/m³ over 2 mm² is 2000 N/m, or 2 N/mm, which makes 2/3 for each of the three corners.
  // With modulus 0 the element is found and the call reports success, yet its nodes stay without
  // force.
  for (float e : {2.1e11f, 0.0f}) {
    reset_state();
    control().coord_system = kCoordCartesian;
    const std::vector<int> nodes = small_triangle(e);
    std::string message;
    ASSERT_EQ(lua_set_force_density(0.0005f, 0.0005f, 1e9f, 0.0f, message), kLoadOk) << e;
    for (int n : nodes) {
      EXPECT_NEAR(force_x(n), e > 0.0f ? 2.0 / 3.0 : 0.0, 1e-5) << e;
      EXPECT_EQ(force_y(n), 0.0f) << e;
    }
  }
}

TEST(ForceDensity, APolarAngleIsMeasuredFromTheRadiusOfTheElementCentre) {
  control().coord_system = kCoordPolar;
  const std::vector<int> nodes = small_triangle(2.1e11f);
  std::string message;
  ASSERT_EQ(lua_set_force_density(0.0005f, 0.0005f, 1e9f, 90.0f, message), kLoadOk);
  // The centre lies at 45 degrees: the force points to 135 degrees.
  for (int n : nodes) {
    // All three nodes get the one direction of the element, even the corner at the origin, which
    // has no radius direction of its own. Each component is 2/3 times 0.7071, about 0.471.
    EXPECT_NEAR(force_x(n), -2.0 / 3.0 * std::sqrt(0.5), 1e-5);
    EXPECT_NEAR(force_y(n), 2.0 / 3.0 * std::sqrt(0.5), 1e-5);
  }
}

TEST(ForceDensity, APointOutsideTheMeshHasNoElement) {
  small_triangle(2.1e11f);
  std::string message;
  EXPECT_EQ(lua_set_force_density(0.01f, 0.01f, 1e9f, 0.0f, message), kLoadNotFound);
  EXPECT_EQ(message, "Element not found");
}

TEST(Speed, OneValueSetsTheSpeedAndTheAccelerationZero) {
  mech_state().results_valid = 1;
  // A value other than zero, so that the zero expected below must come from the call.
  mech_state().angular_acceleration = 5.0f;
  lua_set_speed(1500.0f, 0.0f);
  EXPECT_EQ(state().base.machine->speed, 1500.0f);
  EXPECT_EQ(mech_state().angular_acceleration, 0.0f);
  EXPECT_EQ(mech_state().results_valid, 0);
}

TEST(RegionTemperature, IsStoredInTheRegionAndKeptAsTheInputValueAlsoWhenNoRegionIsFound) {
  const std::vector<int> nodes = small_triangle(2.1e11f);
  // The superelement just made is the last in the table, so the high-water mark is its number.
  const int se = db().se_table.hwm;
  mech_state().results_valid = 1;
  EXPECT_EQ(lua_def_temp(0.0005f, 0.0005f, 3, 80.0f), kRegionDefOk);
  EXPECT_EQ(db().se_table.temperature[static_cast<std::size_t>(se)], 80.0f);
  // The point lies outside the mesh. The input value still changes to 60 while the region keeps
  // its 80, so the input is stored whether or not the lookup succeeds.
  EXPECT_NE(lua_def_temp(0.5f, 0.5f, 3, 60.0f), kRegionDefOk);
  EXPECT_EQ(mech_material_input().temperature, 60.0f);
  EXPECT_EQ(db().se_table.temperature[static_cast<std::size_t>(se)], 80.0f);
  // Unlike a change of load or speed, setting a temperature leaves the results marked valid.
  EXPECT_EQ(mech_state().results_valid, 1);
}

TEST(RegionMaterial, ValuesWithoutPhysicalMeaningAreRefusedByName) {
  // The modulus starts at 0, so a refused call that wrote to the region anyway would show up in
  // the table.
  small_triangle(0.0f);
  const int se = db().se_table.hwm;
  struct Case {
    const char* name;
    float density, e, nu;
    const char* message;
  };
  const Case cases[] = {
      {"negative modulus", 7850.0f, -1.0f, 0.3f, "Young's modulus must not be negative (-1)"},
      {"Poisson's ratio -1", 7850.0f, 2e11f, -1.0f,
       "Poisson's ratio must lie above -1 and at most 0.5 (-1)"},
      {"Poisson's ratio above 0.5", 7850.0f, 2e11f, 0.6f,
       "Poisson's ratio must lie above -1 and at most 0.5 (0.6)"},
      {"negative density", -1.0f, 2e11f, 0.3f, "Specific weight must not be negative (-1)"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(lua_def_mat_mech(0.0005f, 0.0005f, 2, c.density, c.e, c.nu, 0, 0, 1e-5f, message),
              kMaterialRefused)
        << c.name;
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(db().se_table.e_modul[static_cast<std::size_t>(se)], 0.0f) << c.name;
    EXPECT_EQ(mech_material_input().e_modul, 2.1e11f) << c.name;  // the default stays
  }
  std::string message;
  // A ratio of exactly 0.5 is the upper limit and is accepted, whereas -1 at the lower limit is
  // refused above.
  EXPECT_EQ(lua_def_mat_mech(0.0005f, 0.0005f, 2, 7850.0f, 2e11f, 0.5f, 0, 0, 1.2e-5f, message),
            kRegionDefOk);
  EXPECT_EQ(db().se_table.e_modul[static_cast<std::size_t>(se)], 2e11f);
  EXPECT_EQ(db().se_table.spec_weight[static_cast<std::size_t>(se)], 7850.0f);
  EXPECT_EQ(db().se_table.expansion[static_cast<std::size_t>(se)], 1.2e-5f);
  // Outside the mesh: the values stay the current material, the region lookup fails.
  EXPECT_EQ(lua_def_mat_mech(0.5f, 0.5f, 2, 7000.0f, 1e11f, 0.25f, 0, 0, 1e-5f, message),
            kRegionNotFound);
  EXPECT_EQ(mech_material_input().e_modul, 1e11f);
}

}  // namespace
}  // namespace mech_loads_test
}  // namespace quelm::model
