// A stator and a rotor built by templates with the rotor at a reference angle of its own
// (m.zeroangl): its corners no longer face the stator's across the gap, and connect_models
// joins the two by slanted chains with a warning that names the angle. The joined machine is
// the machine built straight and then turned by that angle: the same field in the stator and
// the same torque. A stator built alone has nothing to be joined to, and the command says so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "example_runs.h"
#include "gws_motor_script.h"

namespace quelm::test {
namespace turned_rotor_join_test {

// The motor of examples/pm_motor.qsl with linear iron and a coarse mesh, no winding: the rotor
// built at `built` degrees, then turned by `turn` degrees; it prints the flux density at five
// points of the stator and the torque on an arc in the gap, each line led by `label`. Without
// `built` the stator alone is built and joined.
const std::string kMachine = R"(
exit_on_error = true
verbosity = 1
function machine(label, built, turn)
  new_model_force('turned', 'rotor at a reference angle')
  m.hc_min = 0        m.con_hdcopy = 0    m.b_max = 2.2       m.b_min = 0
  m.calc_fe_loss = 0  m.eval_force = 0    m.allow_draw = 0    m.fline_dens = 2
  m.num_flines = 20   m.name_bch_log = 0  m.st_size_move = 1  m.num_nonl_it = 100
  m.perm_mode = 0     m.error_perm = 0.2  m.allow_demagn = 0  m.maenergy = 0
  m.el_order_ag = 1   m.export_scrpt = 0  m.intern_bndc = 0
  pre_models("FE-contr-data")
)" + std::string(kSpm12StatorScript) + R"(  if built == nil then
    printf("%s joined %d", label, connect_models())
    close_model()
    return
  end
  m.magn_rad = 33.5     m.yoke_rad = 12       m.magn_height = 5   m.magn_width = 80
  m.airgap = 1          m.nodedist = 2        m.condshaft_r = 12  m.magn_num = 1
  m.magn_perm = 28.5    m.magn_l = 100        m.magn_ori = 1      m.magn_type = 2
  m.magn_shape = 0      m.br_height = 0       m.br_width = 0      m.num_poles = 4
  m.npols_gen = 1       m.zeroangl = built    m.cond_shaft = 0
  m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy'
  pre_models("Magnet-Sector")
  m.remanenc = 1.2  m.relperm = 1.05  m.magncond = 0
  pre_models("Magnet-data")
  printf("%s joined %d", label, connect_models())
  if turn ~= 0 then rotate(34.2, turn, "in", "abs") end
  calc_field_single({maxit = 300, maxcop = 0.05, permode = "reset"})
  for _, a in ipairs({5, 30, 60, 85}) do
    local x, y = pd2c(40, a)
    local bx, by = induc_xy(x, y)
    printf("%s B%d %.6f %.6f", label, a, bx, by)
  end
  local x1, y1 = pd2c(34.2, 20)
  local x2, y2 = pd2c(34.2, 80)
  local _, _, t = force_torque(x1, y1, x2, y2)
  printf("%s torque %.6e", label, t)
  close_model()
end
)";

TEST(TurnedRotorJoin, ARotorBuiltTurnedIsJoinedWithAWarningAndIsTheStraightRotorTurned) {
  struct Case {
    int degrees;
    const char* warning;
  } cases[] = {
      // Within the tolerance of the corner join (less than the radial gap along it).
      {1, "WARNING: connect_models(), Airgap corners not aligned: joined, rotor turned 1.0 deg"},
      {6, "WARNING: connect_models(), Airgap corners not aligned: joined, rotor turned 6.0 deg"},
      {-12,
       "WARNING: connect_models(), Airgap corners not aligned: joined, rotor turned -12.0 deg"},
  };
  std::string body = kMachine;
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.degrees);
    body += "machine('built " + n + "', " + n + ", 0)\nmachine('turned " + n + "', 0, " + n +
            ")\n";
  }
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "turned.qsl", body);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.degrees);
    SCOPED_TRACE(n);
    EXPECT_NE(run.log.find(c.warning), std::string::npos) << run.log;
    EXPECT_EQ(printed(run.log, "built " + n + " joined"), -1.0) << run.log;
    EXPECT_EQ(printed(run.log, "turned " + n + " joined"), 0.0) << run.log;
    // The torque of a 6 degree turn is small against that of 12; both give its scale.
    const double torque = printed(run.log, "turned " + n + " torque");
    EXPECT_NEAR(printed(run.log, "built " + n + " torque"), torque,
                0.01 * std::abs(torque) + 1e-5)
        << run.log;
    for (const char* at : {" B5 ", " B30 ", " B60 ", " B85 "}) {
      const std::string built = printed_line(run.log, "built " + n + at);
      const std::string turned = printed_line(run.log, "turned " + n + at);
      double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
      ASSERT_EQ(std::sscanf(built.c_str() + built.find(at) + std::string(at).size(), "%lf %lf",
                            &bx1, &by1),
                2)
          << run.log;
      ASSERT_EQ(std::sscanf(turned.c_str() + turned.find(at) + std::string(at).size(),
                            "%lf %lf", &bx2, &by2),
                2)
          << run.log;
      EXPECT_NEAR(bx1, bx2, 0.01 * std::hypot(bx2, by2) + 1e-3) << at;
      EXPECT_NEAR(by1, by2, 0.01 * std::hypot(bx2, by2) + 1e-3) << at;
    }
  }
}

// A stator built alone: there is no rotor to join it to, and the command says so (-2) where it
// said nothing.
TEST(TurnedRotorJoin, AStatorBuiltAloneIsSaidToHaveNoRotor) {
  ScratchDir dir;
  const ExampleRun run =
      run_script(dir, "alone.qsl", std::string(kMachine) + "machine('alone', nil, 0)\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed(run.log, "alone joined"), -2.0) << run.log;
  EXPECT_NE(run.log.find("WARNING: connect_models(), only a stator was built, no rotor to join"),
            std::string::npos)
      << run.log;
}

}  // namespace turned_rotor_join_test
}  // namespace quelm::test
