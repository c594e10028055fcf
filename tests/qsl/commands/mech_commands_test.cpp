// The script commands of the static mechanics that define loads, overlaps, materials and
// temperatures: their units, traces and errors.
#include "qsl/commands/mech_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/materials/mech_model_data.h"
#include "model/pressfit/press_fit_joints.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

// A 40 mm block ("shaft") inside a box to 80 mm ("hub"), meshed, both of steel.
constexpr const char* kPressFitModel =
    "global_unit('mm')\n"
    "cosys('cart')\n"
    "ndt(10)\n"
    "nc_rec(0, 0, 40, 40, '----', 0)\n"
    "nc_rec(-40, -40, 80, 80, '----', 0)\n"
    "create_mesh()\n"
    "def_new_sreg(20, 20, 'shaf', 'red')\n"
    "def_new_sreg(-20, -20, 'hub', 'blue')\n"
    "def_mat_mech(20, 20, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
    "def_mat_mech(-20, -20, 3, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n";

// Tests build their model by script and then read the model tables directly, which hold SI units
// while the scripts work in millimetres.
class MechCommands : public QslFixture {
 protected:
  // Runs code that must fail and searches only the log text written since the call. Without the
  // remembered length, an equal message from an earlier command would satisfy the check; two calls
  // in a row below do expect the same text.
  void expect_error(const std::string& code, const std::string& error) {
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code << "\n" << log().substr(before);
    EXPECT_NE(log().substr(before).find("ERROR: " + error), std::string::npos)
        << code << "\n" << log().substr(before);
  }
  float se_temperature(int se) { return model::db().se_table.temperature[static_cast<std::size_t>(se)]; }
};

TEST_F(MechCommands, RegionsTakeMaterialAndTemperaturesAboveTwentyForTheThermalModel) {
  ASSERT_EQ(run(kPressFitModel), "") << log();
  // The block around (20, 20) is superelement 1, and the number indexes the table directly.
  const int shaft = 1;
  EXPECT_EQ(model::db().se_table.e_modul[static_cast<std::size_t>(shaft)], 2.1e11f);
  EXPECT_EQ(model::db().se_table.spec_weight[static_cast<std::size_t>(shaft)], 7850.0f);
  // The thermal command takes a rise above 20 degrees, so 80 is stored as 100. The mechanical
  // command below stores its 80 unchanged.
  ASSERT_EQ(run("def_temp_therm(20, 20, 4, 80)"), "") << log();
  EXPECT_EQ(se_temperature(shaft), 100.0f);
  ASSERT_EQ(run("def_temp_mech(20, 20, 4, 80)"), "") << log();
  EXPECT_EQ(se_temperature(shaft), 80.0f);
  // The trace needs the higher verbosity and prints the value as given, 100, while the table
  // receives 120.
  ASSERT_EQ(run("verbosity = 2\ndef_temp_therm(20, 20, 4, 100)\nverbosity = 1"), "");
  EXPECT_NE(log().find("Temperature at 20, 20 = 100 Kelvin\n"), std::string::npos) << log();
  EXPECT_EQ(se_temperature(shaft), 120.0f);
}

TEST_F(MechCommands, RefusedRegionsAndValuesAreScriptErrors) {
  ASSERT_EQ(run(kPressFitModel), "") << log();
  // The point (500, 500) lies outside both rectangles, so no region can be found there.
  expect_error("def_temp_mech(500, 500, 4, 80)", "Subregion or superelement not found");
  expect_error("def_mat_mech(500, 500, 2, 7000, 1e11, 0.25, 0, 0, 1e-5)",
               "Subregion or superelement not found");
  EXPECT_EQ(model::mech_material_input().e_modul, 1e11f);  // kept as the current material
  expect_error("def_mat_mech(20, 20, 2, 7850, -2e11, 0.3, 0, 0, 1e-5)",
               "def_mat_mech(), Young's modulus must not be negative (-2e+11)");
  expect_error("def_mat_mech(20, 20, 2, 7850, 2e11, 0.7, 0, 0, 1e-5)",
               "def_mat_mech(), Poisson's ratio must lie above -1 and at most 0.5 (0.7)");
  // Still the 0.3 from the model script: neither the refused modulus nor the refused ratio of 0.7
  // reached the region.
  EXPECT_EQ(model::db().se_table.poisson[1], 0.3f);
}

TEST_F(MechCommands, LoadErrorsNameTheCommandWithTheMessageOnTheNextLine) {
  // Only the unit is set and no geometry exists, so every lookup below comes back empty.
  ASSERT_EQ(run("global_unit('mm')"), "");
  expect_error("set_node_force(0, 0, 1, 1)", "set_node_force(),\nNode not found\n");
  expect_error("set_surface_pressure(0, 0, 1, 1, 1e6, 0)",
               "set_surface_pressure(),\nNode not found\n");
  expect_error("set_force_density(0, 0, 1e9, 0)", "set_force_density(),\nElement not found\n");
  expect_error("set_overlap(0, 0, 0.1)", "set_overlap(),\nNo node chain found\n");
}

TEST_F(MechCommands, NodeForcesArriveInNewtonsPerMillimetreAndDelForcesClearsThem) {
  ASSERT_EQ(run(kPressFitModel), "") << log();
  ASSERT_EQ(run("set_node_force(40, 40, 2000, -1000)"), "") << log();
  int node = 0;
  const model::NodTable& nd = model::db().nod_table;
  // Finds the node at the block's corner, 40 mm being 0.04 m in the table. The tolerance of 1e-6 m
  // absorbs single-precision rounding, and 0 remains when no node matches.
  for (int k = 1; k <= nd.hwm; ++k)
    if (nd.in_use(k) && std::abs(nd.x[static_cast<std::size_t>(k)] - 0.04f) < 1e-6f &&
        std::abs(nd.y[static_cast<std::size_t>(k)] - 0.04f) < 1e-6f)
      node = k;
  ASSERT_NE(node, 0);
  // The script's force is per metre of length: 2000 N/m becomes 2 N/mm, and -1000 becomes -1.
  EXPECT_FLOAT_EQ(model::force_x(node), 2.0f);
  EXPECT_FLOAT_EQ(model::force_y(node), -1.0f);
  ASSERT_EQ(run("del_forces()"), "");
  EXPECT_EQ(model::force_x(node), 0.0f);
}

// The node forces live in `sol_1` and `sol_2` of the node table, so a field calculation that used
// these arrays as work space would destroy the loads.
TEST_F(MechCommands, AFieldSolutionLeavesTheNodeForcesAsTheyAre) {
  ASSERT_EQ(run("global_unit('mm')\n"
                "ndt(10)\n"
                "nc_rec(0, 0, 40, 40, '----', 0)\n"
                "nc_rec(-40, -40, 80, 80, '----', 0)\n"
                "create_mesh()\n"
                "def_mat_fm(20, 20, 4, 1000, 100)\n"
                "def_mat_mech(20, 20, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
                "def_new_wdg(-20, 20, 'red', 'coil', 50, 3, 'wi')\n"
                "def_curr_wdg(-1, 4)\n"
                "def_bcond_vpo(-40, -40, 80, -40)\n"
                "set_surface_pressure(0, 0, 40, 0, 1e6, 2e6)\n"),
            "")
      << log();
  const model::NodTable& nd = model::db().nod_table;
  // `auto` drops the reference, so these are copies that the calculation cannot change.
  const auto fx = nd.sol_1, fy = nd.sol_2;
  // At least one force must differ from zero, or the comparison at the end would also hold for a
  // model without loads.
  ASSERT_NE(std::count_if(fx.begin(), fx.end(), [](float f) { return f != 0.0f; }), 0);
  ASSERT_EQ(run("calc_field_single()"), "") << log();
  EXPECT_TRUE(model::db().nod_table.sol_1 == fx);
  EXPECT_TRUE(model::db().nod_table.sol_2 == fy);
}

TEST_F(MechCommands, SpeedTakesTheAccelerationOnlyFromExactlyTwoArguments) {
  struct Case {
    const char* code;
    float speed, acceleration;
  };
  // The order matters: the third case follows one that stored 3, so its 0 shows that a call with
  // three arguments resets the acceleration instead of leaving the old one.
  for (const Case& c : {Case{"set_speed(1500)", 1500.0f, 0.0f}, Case{"set_speed(1500, 3)", 1500.0f, 3.0f},
                        Case{"set_speed(1000, 3, 4)", 1000.0f, 0.0f}}) {
    // Set to valid before each call, so that the 0 checked below can only come from the command
    // discarding the old results.
    model::mech_state().results_valid = 1;
    ASSERT_EQ(run(c.code), "") << c.code;
    EXPECT_EQ(state().base.machine->speed, c.speed) << c.code;
    EXPECT_EQ(model::mech_state().angular_acceleration, c.acceleration) << c.code;
    EXPECT_EQ(model::mech_state().results_valid, 0) << c.code;
  }
}

TEST_F(MechCommands, AnOverlapInMillimetresIsStoredInMetresOnTheJointAroundTheShaft) {
  ASSERT_EQ(run(kPressFitModel), "") << log();
  // The point (20, 0) is on the lower edge of the block, which is part of the joint. The 0.1 mm
  // given here is stored as 1e-4 m.
  ASSERT_EQ(run("set_overlap(20, 0, 0.1)"), "") << log();
  ASSERT_EQ(model::joint_count(), 1);
  EXPECT_FLOAT_EQ(model::joint_overlap(0), 1e-4f);
  // The joint is the block's boundary: its four corners are among its nodes.
  EXPECT_GE(model::joint_nodes(0).size(), 4u);
  std::string message;
  // The direct call also takes millimetres and replaces the overlap of the existing joint, 0.05 mm
  // becoming 5e-5 m. Success is a status of 0 with an empty message.
  EXPECT_EQ(set_overlap_direct({20, 0}, 0.05f, message), 0);
  EXPECT_FLOAT_EQ(model::joint_overlap(0), 5e-5f);
  EXPECT_EQ(message, "");
}

}  // namespace
}  // namespace quelm::qsl::test
