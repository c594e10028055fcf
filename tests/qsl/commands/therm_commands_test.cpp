// The script commands of the thermal analysis: region data, the limits and report lines of the
// calculations, the result queries in script units and their errors.
#include "qsl/commands/therm_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "model/db/model_db.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

// A 50 x 20 mm block (0.001 m^2) of one region, meshed.
constexpr const char* kBlock =
    "global_unit('mm')\n"
    "cosys('cart')\n"
    "ndt(5)\n"
    "nc_rec(0, 0, 50, 20, '----', 0)\n"
    "create_mesh()\n";

class ThermCommands : public QslFixture {
 protected:
  std::string run_traced(const std::string& code) {
    const std::size_t before = log().size();
    EXPECT_EQ(run("verbosity = 2\n" + code + "\nverbosity = 1"), "") << log().substr(before);
    return log().substr(before);
  }
  void expect_error(const std::string& code, const std::string& error) {
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code << "\n" << log().substr(before);
    EXPECT_NE(log().substr(before).find(error), std::string::npos)
        << code << "\n" << log().substr(before);
  }
};

TEST_F(ThermCommands, NewRegionsStandAtTwentyDegrees) {
  ASSERT_EQ(run(kBlock), "") << log();
  const model::SeTable& st = model::db().se_table;
  ASSERT_TRUE(st.in_use(1));
  EXPECT_FLOAT_EQ(st.temperature[1], 20.0f);
}

TEST_F(ThermCommands, LossesSpreadOverTheRegionAndTheBlockHeatsTowardsItsFreeEnd) {
  ASSERT_EQ(run(kBlock), "") << log();
  ASSERT_EQ(run("def_mat_therm(25, 10, 2, 7700, 30, 480, 1)\n"
                "def_losses(25, 10, 3, 100)\n"
                "def_bcond_to(0, 20, 0, 0)\n"),
            "")
      << log();
  const model::EleTable& et = model::db().ele_table;
  int elements = 0;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    ++elements;
    EXPECT_NEAR(et.loss_density[static_cast<std::size_t>(e)], 1.0e5f, 1.0f);
  }
  EXPECT_GT(elements, 4);
  const std::string out = run_traced("calc_therm_field(5000, 1e-15)");
  EXPECT_NE(out.find("Limit for numit_max = 999\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Limit for epsmin = 1.0e-12\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Temperature field calculation\n"), std::string::npos) << out;
  EXPECT_NE(out.find("   Number of iterations [cur/max]: "), std::string::npos) << out;
  EXPECT_NE(out.find("/999\n"), std::string::npos) << out;
  // q L^2 / (2 lambda) at the free end, 50 mm from the cooled face; hotspot answers in mm.
  ASSERT_EQ(run("local t, x, y = hotspot()\n"
                "tmax, xmax = t, x\n"
                "tend = temperature_xy(50, 10)"),
            "")
      << log();
  const double tmax = std::stod(eval("tmax")), xmax = std::stod(eval("xmax"));
  EXPECT_NEAR(tmax, 1e5 * 0.05 * 0.05 / 60.0, 0.01 * tmax);
  EXPECT_NEAR(xmax, 50.0, 1e-3);
  EXPECT_NEAR(std::stod(eval("tend")), tmax, 0.01 * tmax);
  expect_error("temperature_xy(5000, 5000)", "Node not found\n");
  // The direct entry answers in script units as the command does (before, 0.05 m for 50 mm),
  // the coldest node lying on the cooled face.
  float tmin = 0.0f, xmin = 0.0f, ymin = 0.0f, t = 0.0f, x = 0.0f, y = 0.0f;
  EXPECT_EQ(hotspot_direct(tmin, xmin, ymin, t, x, y), 0);
  EXPECT_NEAR(t, tmax, 1e-6 * tmax);
  EXPECT_NEAR(x, 50.0f, 1e-3f);
  EXPECT_NEAR(xmin, 0.0f, 1e-3f);
  EXPECT_NEAR(tmin, 0.0, 0.01 * tmax);
}

// The direct entries of the two calculations report a failed solution as the script commands
// do: its status and its message, not 0.
TEST_F(ThermCommands, TheDirectCalculationsReportAFailedSolution) {
  ASSERT_EQ(run(kBlock), "") << log();  // no region has a thermal conductivity
  int elements = 0, capacity = 0, iterations = 0;
  float residual = 0.0f;
  std::string steady, transient;
  EXPECT_NE(calc_therm_field_direct(elements, capacity, iterations, 300, residual, 1e-6f, steady),
            0);
  EXPECT_NE(steady.find("No element with thermal conductivity > 0"), std::string::npos)
      << steady;
  EXPECT_NE(calc_therm_field_tstep_direct(0, 0.1f, 1.0f, elements, capacity, iterations, 300,
                                          residual, 1e-6f, transient),
            0);
  EXPECT_EQ(transient, steady);
}

// The heat flow along the node chains of the block's top and a point far off every chain: the
// path is refused naming the point in script units, not taken to the nearest chain node
// (before, (50, 200) picked the top corner and the flow of the whole top was given).
TEST_F(ThermCommands, AHeatFlowPathFromAPointOffTheChainsIsRefused) {
  ASSERT_EQ(run(kBlock), "") << log();
  ASSERT_EQ(run("def_mat_therm(25, 10, 2, 7700, 30, 480, 1)\n"
                "def_losses(25, 10, 3, 100)\n"
                "def_bcond_to(0, 20, 0, 0)\n"
                "calc_therm_field()\n"
                "top = get_heat_flow_nodechain(0, 20, 50, 20)"),
            "")
      << log();
  EXPECT_NE(std::stod(eval("top")), 0.0);
  expect_error("get_heat_flow_nodechain(0, 20, 50, 200)",
               "get_heat_flow_nodechain(),\nPoint (50, 200) lies on no node chain (180 from the "
               "nearest, more than ");
  float flow = 1.0f;
  std::string message;
  EXPECT_NE(get_heat_flow_nodechain_direct({0, 20}, {50, 200}, flow, message), 0);
  EXPECT_NE(message.find("Point (50, 200) lies on no node chain (180 from the nearest"),
            std::string::npos)
      << message;
}

TEST_F(ThermCommands, RegionErrorsAndRefusedValues) {
  ASSERT_EQ(run(kBlock), "") << log();
  expect_error("def_mat_therm(500, 500, 2, 7700, 30, 480, 1)",
               "Subregion or superelement not found");
  expect_error("def_losses(500, 500, 2, 10)", "Subregion or superelement not found");
  expect_error("def_mat_therm(25, 10, 2, 7700, -1, 480, 1)",
               "def_mat_therm(), Thermal conductivity must not be negative (-1)");
  expect_error("def_mat_therm(25, 10, 2, 7700, 30, 480, 1.5)",
               "def_mat_therm(), Fill factor must not exceed 1 (1.5)");
  // A negative fill factor acted as 1.
  for (const std::string fill : {"-1", "-5", "-0.01"})
    expect_error("def_mat_therm(25, 10, 2, 7700, 30, 480, " + fill + ")",
                 "def_mat_therm(), Fill factor must not be negative (" + fill + ")");
  expect_error("def_insulation(25, 10, 2, 0, 7700, 0.2, 1000)",
               "def_insulation(), Thickness must be greater then zero! (0)");
}

TEST_F(ThermCommands, RadialTemperatureCommandsAreRefusedInRz) {
  ASSERT_EQ(run(kBlock), "") << log();
  control().coord_system = kCoordRz;
  const std::size_t before = log().size();
  ASSERT_EQ(run("calc_therm_field()\ncalc_therm_field_tstep()"), "") << log();
  const std::string out = log().substr(before);
  const std::string line = "Temperature calculation not implemented for r/z coordinates\n";
  EXPECT_NE(out.find(line), std::string::npos) << out;
  EXPECT_NE(out.find(line, out.find(line) + 1), std::string::npos) << out;
}

}  // namespace
}  // namespace quelm::qsl::test
