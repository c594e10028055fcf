// The press fit of a hub shrunk into a ring by both methods, the extended calculation, the
// joint compression and the stress queries, by script; and the refusals of the commands.
#include "qsl/backends/lua_mech_pressfit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/mech/mech_records.h"
#include "model/materials/mech_model_data.h"
#include "qsl/backends/lua_joint_compr.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace mech_pressfit_test {
namespace {

// A hub 20..40 mm in a ring 40..80 mm, a quarter with its radial edges held tangentially, both
// of steel at 20 deg C, the radial interference `overlap` (mm) on their joint.
std::string shrink_fit(const char* overlap) {
  return std::string(
             "global_unit('mm')\n"
             "cosys('polar')\n"
             "ndt(5)\n"
             "nc_line(20, 0, 40, 0, 0)\n"
             "nc_line(40, 0, 80, 0, 0)\n"
             "nc_circle(80, 0, 0, 80, 0)\n"
             "nc_line(0, 80, 0, 40, 0)\n"
             "nc_line(0, 40, 0, 20, 0)\n"
             "nc_circle(20, 0, 0, 20, 0)\n"
             "nc_circle(40, 0, 0, 40, 0)\n"
             "create_mesh()\n"
             "c = math.cos(math.pi / 4)\n"
             "hx, hy, rx, ry = 30 * c, 30 * c, 60 * c, 60 * c\n"
             "def_new_sreg(hx, hy, 'hub', 'red')\n"
             "def_new_sreg(rx, ry, 'ring', 'blue')\n"
             "def_mat_mech(hx, hy, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
             "def_mat_mech(rx, ry, 3, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
             "def_temp_mech(hx, hy, 2, 20)\n"
             "def_temp_mech(rx, ry, 3, 20)\n"
             "def_nccond_dphio(20, 0, 40, 0)\n"
             "def_nccond_dphio(40, 0, 80, 0)\n"
             "def_nccond_dphio(0, 20, 0, 40)\n"
             "def_nccond_dphio(0, 40, 0, 80)\n"
             "set_speed(0)\n"
             "set_overlap(40 * c, 40 * c, ") +
         overlap + ")\n";
}

class MechPressFit : public QslFixture {
 protected:
  double number(const std::string& expression) {
    EXPECT_EQ(run("result = " + expression), "") << log();
    lua_getglobal(L, "result");
    const double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  void expect_error(const std::string& code, const std::string& error) {
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code;
    EXPECT_NE(log().substr(before).find("ERROR: " + error), std::string::npos)
        << code << "\n" << log().substr(before);
  }
};

TEST_F(MechPressFit, ShrinkFitMatchesLameByBothMethods) {
  ASSERT_EQ(run(shrink_fit("0.02")), "") << log();
  // Lame: p = E delta / b (c^2 - b^2)(b^2 - a^2) / (2 b^2 (c^2 - a^2)) = 31.5 N/mm2; at the
  // ring bore von Mises sqrt(st^2 + p^2 + st p) with st = p (c^2 + b^2) / (c^2 - b^2): 73.5.
  double pressure[2] = {}, mises[2] = {};
  const char* runs[] = {"calc_mech_pressfit()", "calc_mech_pressfit_ftm()"};
  for (int m = 0; m < 2; ++m) {
    ASSERT_EQ(run(runs[m]), "") << log();
    pressure[m] = number("select(3, get_joint_compr(40 * c, 40 * c))") / 1e6;
    mises[m] = number("select(6, get_tension_limits_me(rx, ry, se, Von_Mises))") / 1e6;
    EXPECT_NEAR(pressure[m], 31.5, 0.03 * 31.5) << runs[m];
    // The element mean stress of the bore elements lies a little inside the bore.
    EXPECT_NEAR(mises[m], 73.5, 0.05 * 73.5) << runs[m];
  }
  EXPECT_NEAR(pressure[0], pressure[1], 0.01 * pressure[0]);
  EXPECT_NEAR(mises[0], mises[1], 0.01 * mises[0]);
  EXPECT_NE(log().find("Calc_mech_pressfit_pfm\n"), std::string::npos);
  EXPECT_NE(log().find("Calc_mech_pressfit_ftm\n"), std::string::npos);
  // The joint stays closed everywhere: the extended calculation runs one pass.
  std::string message;
  int passes = 0;
  model::mech_state().analysis_mode = model::kMechModeShifted;
  EXPECT_EQ(mech_extended(message, &passes), 0) << message;
  EXPECT_EQ(passes, 1);
  EXPECT_NEAR(number("select(3, get_min_joint_compr(40 * c, 40 * c))") / 1e6, 31.5, 0.05 * 31.5);
}

TEST_F(MechPressFit, NoOverlapAtTwentyDegreesGivesNoDisplacementAndNoForce) {
  ASSERT_EQ(run(shrink_fit("0")), "") << log();
  for (const char* c : {"calc_mech_pressfit()", "calc_mech_pressfit_ftm()"}) {
    ASSERT_EQ(run(c), "") << log();
    const calc::MechRecords& r = calc::mech_records();
    float largest = 0.0f;
    for (std::size_t k = 0; k < r.displ_x.size(); ++k)
      largest = std::max({largest, std::fabs(r.displ_x[k]), std::fabs(r.displ_y[k]),
                          std::fabs(r.joint_x[k]), std::fabs(r.joint_y[k])});
    EXPECT_EQ(largest, 0.0f) << c;
  }
}

TEST_F(MechPressFit, CommandsRefuseWhatTheyCannotComputeWithTheirNames) {
  expect_error("get_joint_compr(0, 0)", "get_local_joint_compr(),  No results, execute first calculation!!");
  expect_error("get_tension_me(0, 0, Von_Mises)",
               "get_tension_me(),  No results, execute first calculation!!");
  expect_error("get_eigenfrequency(1)",
               "get_eigenfrequency(), No eigenvalue results, execute calculation first");
  ASSERT_EQ(run(shrink_fit("0.02")), "") << log();
  control().coord_system = kCoordRz;
  expect_error("calc_mech_pressfit_sfm()",
               "calc_mech_pressfit_pfm(), Strength calculation not implemented for r/z coordinates");
  expect_error("calc_mech_pressfit_ftm()",
               "calc_mech_pressfit_ftm(), Strength calculation not implemented for r/z coordinates");
  EXPECT_EQ(model::mech_state().results_valid, 0);
  expect_error("calc_mech_eigenvalue(3, 4)",
               "calc_mech_eigenvalue(), Eigenvalue calculation not implemented for r/z coordinates");
}

}  // namespace
}  // namespace mech_pressfit_test
}  // namespace quelm::qsl::test
