// Values that give a run nothing to compute: a negative moment of inertia, a bar that does not
// conduct, a negative air gap of the switched-reluctance templates, a thermal model without a
// conductor, a transient without heat capacity or with more steps than it counts. Each is
// refused by name, with a script error, before the run computes anything. And the centre of a
// spinning disc, where the tangential condition of a radial edge has no direction, is held.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace machine_run_values_test {
namespace {

// A 50 x 20 mm block of one region in an air box, meshed in the cartesian system.
constexpr const char* kBlock =
    "global_unit('mm')\n"
    "cosys('cart')\n"
    "ndt(5)\n"
    "nc_rec(0, 0, 50, 20, '----', 0)\n"
    "nc_rec(-20, -20, 90, 60, '----', 0)\n"
    "create_mesh()\n";

// The variables of STATOR_SR and ROTOR_SR (the 6/4 motor of examples/sr_motor.qsl).
constexpr const char* kSrVariables =
    "m = {}\n"
    "m.inside_rad = 30.5   m.slot_bottom_r = 48  m.yoke_rad = 60  m.tooth_bes = 30\n"
    "m.slot_tps = 30  m.tip_rad = 0  m.nodedist = 1  m.zeroangl = 0\n"
    "m.shaftrad = 10  m.slotradius = 20  m.rotradius = 30  m.rotpolarc = 35.5  m.rotpolta = 0\n"
    "m.topradius = 0  m.begin = 0  m.single_side = 0  m.linear = 0\n"
    "m.tot_num_sl = 6  m.num_sl_gen = 3\n"
    "m.airgap = -0.5\n";

class MachineRunValues : public QslFixture {};

TEST_F(MachineRunValues, EachRunRefusesItsValuesWithoutMeaningByName) {
  ASSERT_EQ(run(kBlock), "") << log();
  struct Case {
    const char* setup;  // run before, must pass
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      // A thermal model without a conductor: its losses would vanish into a field of 0 K.
      {"def_loss_density(25, 10, 4, 3e4)", "calc_therm_field()",
       "calc_therm_field(),\nNo element with thermal conductivity > 0"},
      {"", "calc_therm_field_tstep(0, 10, 600)",
       "calc_therm_field_tstep(),\nNo element with thermal conductivity > 0"},
      // A transient of a region that stores no heat swings from step to step about the
      // steady field: a capacity or a density of 0.
      {"def_mat_therm(25, 10, 4, 7700, 30, 0, 1)", "calc_therm_field_tstep(0, 10, 600)",
       "has no heat capacity: density x heat capacity is 0 in every region at it"},
      {"def_mat_therm(25, 10, 4, 0, 30, 480, 1)", "calc_therm_field_tstep(0, 10, 600)",
       "has no heat capacity: density x heat capacity is 0 in every region at it"},
      // More steps than the run counts (1e10) ended at once with the start field.
      {"def_mat_therm(25, 10, 4, 7700, 30, 480, 1)", "calc_therm_field_tstep(0, 1e-8, 100)",
       "Too many time steps: end time / time step = 1e+10 (at most 2147483647)"},
      // A bar carries its current by conduction.
      {"", "def_new_bar(25, 10, 'red', 'bar', 100, 0, 'wi', 0)",
       "def_new_bar(), argument 8 must be above 0 (0): a bar conducts its current"},
      {"", "def_new_bar(25, 10, 'red', 'bar', 100, 0, 'wi', -1)",
       "def_new_bar(), the conductivity is not given (-1) and the region has none (set_mat_cond)"},
      // A negative moment of inertia accelerates the rotor against its torque.
      {"", "set_ext_torque(-0.002, 0, 0, 0, 0, 0)",
       "set_ext_torque(), argument 1 must not be negative (-0.002)"},
      // The air gap of the switched-reluctance templates spaces the nodes along the gap.
      {kSrVariables, "pre_models('STATOR_SR')", "pre_models(), m.airgap must not be negative"},
      {kSrVariables, "pre_models('ROTOR_SR')", "pre_models(), m.airgap must not be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_EQ(run(c.setup), "") << log();
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(c.code)));
    const std::string added = log().substr(before);
    EXPECT_NE(added.find(c.error), std::string::npos) << added;
  }
  // The values that have a meaning still run: a bar that takes the region's conductivity, an
  // inertia of 0 (a prescribed speed needs none), a transient of a region that stores heat.
  EXPECT_EQ(run("set_ext_torque(0, 0, 0, 0, 0, 0)\n"
                "set_mat_cond(25, 10, 5.8e7)\n"
                "def_new_bar(25, 10, 'red', 'bar', 100, 0, 'wi', -1)\n"
                "calc_therm_field_tstep(0, 10, 600)\n"),
            "")
      << log();
}

// A quarter of a solid steel disc spinning at 3000 1/min, its radial edges held tangentially.
// The centre node lies on both edges; with the tangential direction of the x-y frame it kept
// one component free and moved along x, and the stresses about the centre stayed wrong however
// fine the mesh. Held, it stands, and the rim grows by rho w^2 R^3 (1 - nu) / (4 E).
TEST_F(MachineRunValues, TheCentreOfASpinningDiscHeldByItsRadialEdgesStands) {
  ASSERT_EQ(run("global_unit('mm')\n"
                "cosys('polar')\n"
                "ndt(4)\n"
                "nc_line(0, 0, 40, 0, 0)\n"
                "nc_circle(40, 0, 0, 40, 0)\n"
                "nc_line(0, 40, 0, 0, 0)\n"
                "create_mesh()\n"
                "local mx, my = pd2c(20, 45)\n"
                "def_mat_mech(mx, my, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
                "def_nccond_dphio(0, 0, 40, 0)\n"
                "def_nccond_dphio(0, 0, 0, 40)\n"
                "set_speed(3000)\n"
                "calc_mech_displ()\n"
                "local _, _, ux, uy = get_node_displacement(0, 0)\n"
                "cx, cy = ux, uy\n"
                "local _, _, rx = get_node_displacement(40, 0)\n"
                "rim = rx\n"),
            "")
      << log();
  EXPECT_EQ(std::stod(eval("cx")), 0.0);
  EXPECT_EQ(std::stod(eval("cy")), 0.0);
  const double w = 2.0 * 3.14159265358979 * 3000.0 / 60.0, r = 0.04;
  const double rim = 7850.0 * w * w * r * r * r * (1.0 - 0.3) / (4.0 * 2.1e11) * 1000.0;  // mm
  EXPECT_NEAR(std::stod(eval("rim")), rim, 0.01 * rim);
}

}  // namespace
}  // namespace machine_run_values_test
}  // namespace quelm::qsl::test
