// A stator and a rotor built by templates with the rotor at a reference angle of its own
// (m.zeroangl): its corners no longer face the stator's across the gap, and connect_models
// joins the two by slanted chains with a warning that names the angle. The joined machine is
// the machine built straight and then turned by that angle: the same field in the stator and
// the same torque. A stator built alone has nothing to be joined to, and the command says so,
// with the same status on both roads (connect_models() and pre_models("connect_models")). A
// switched-reluctance rotor whose sector reaches past 180 degrees is joined turned as well; one
// turned so far that the chains across the gap would cut through it is refused with its angle
// and the largest one that joins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "example_runs.h"
#include "gws_motor_script.h"

namespace quelm::test {
namespace turned_rotor_join_test {

// The FE control data of both machines (linear iron solved in one pass).
const std::string kFeControl = R"(
  m.hc_min = 0        m.con_hdcopy = 0    m.b_max = 2.2       m.b_min = 0
  m.calc_fe_loss = 0  m.eval_force = 0    m.allow_draw = 0    m.fline_dens = 2
  m.num_flines = 20   m.name_bch_log = 0  m.st_size_move = 1  m.num_nonl_it = 100
  m.perm_mode = 0     m.error_perm = 0.2  m.allow_demagn = 0  m.maenergy = 0
  m.el_order_ag = 1   m.export_scrpt = 0  m.intern_bndc = 0
  pre_models("FE-contr-data")
)";

// The motor of examples/pm_motor.qsl with linear iron and a coarse mesh, no winding: the rotor
// built at `built` degrees, then turned by `turn` degrees; it prints the flux density at five
// points of the stator and the torque on an arc in the gap, each line led by `label`. Without
// `built` the stator alone is built and joined.
const std::string kMachine = R"(
exit_on_error = true
verbosity = 1
function machine(label, built, turn, road)
  new_model_force('turned', 'rotor at a reference angle')
)" + kFeControl + std::string(kSpm12StatorScript) + R"(  if built == nil then
    local joined = road == "pre" and pre_models("connect_models") or connect_models()
    printf("%s joined %d", label, joined)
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
// said nothing; pre_models("connect_models") returns the same status (it returned 0).
TEST(TurnedRotorJoin, AStatorBuiltAloneIsSaidToHaveNoRotor) {
  ScratchDir dir;
  const ExampleRun run = run_script(
      dir, "alone.qsl",
      std::string(kMachine) + "machine('alone', nil, 0)\nmachine('alone pre', nil, 0, 'pre')\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed(run.log, "alone joined"), -2.0) << run.log;
  EXPECT_EQ(printed(run.log, "alone pre joined"), -2.0) << run.log;
  for (const char* command : {"connect_models()", "pre_models()"})
    EXPECT_NE(run.log.find(std::string("WARNING: ") + command +
                           ", only a stator was built, no rotor to join"),
              std::string::npos)
        << run.log;
}

// The 6/4 switched-reluctance motor of examples/sr_motor.qsl (no materials), its rotor of two
// poles on 180 degrees built at m.zeroangl: at 5 degrees its end lies beyond 180 degrees (the
// branch cut of the angles) and it was refused as "not aline"; it is joined turned. At 12
// degrees a straight chain from the stator's corner at 30.5 mm to the rotor's at 30 mm would
// cut into the rotor's pole: refused, naming the angle and the largest one that joins
// (acos(30 / 30.5) = 10.4 degrees), where it said "not aline".
const std::string kSrMachine = R"(
exit_on_error = true
verbosity = 1
function sr(built)
  new_model_force('sr', 'rotor at a reference angle')
)" + kFeControl + R"(  m.inside_rad = 30.5   m.slot_bottom_r = 48  m.yoke_rad = 60       m.tooth_bes = 30
  m.slot_tps = 30       m.tip_rad = 0         m.airgap = 0.5        m.nodedist = 1
  m.tot_num_sl = 6      m.num_sl_gen = 3      m.zeroangl = 0
  pre_models("STATOR_SR")
  create_mesh()
  m.shaftrad = 10       m.slotradius = 20     m.rotradius = 30      m.airgap = 0.5
  m.rotpolarc = 35.5    m.rotpolta = 0        m.topradius = 0       m.nodedist = 1
  m.begin = 0           m.single_side = 0     m.linear = 0
  m.tot_num_sl = 4      m.num_sl_gen = 2      m.zeroangl = built
  pre_models("ROTOR_SR")
  m.num_slots = 6       m.num_poles = 2       m.npols_gen = 1       m.tot_num_slot = 6
  m.arm_length = 100    m.fc_radius = 30.25
  pre_models("basic_modpar")
  local ok, joined = pcall(connect_models)
  printf("sr %d joined %s", built, ok and tostring(joined) or "refused")
  close_model()
end
sr(5)
sr(12)
)";

TEST(TurnedRotorJoin, ASwitchedReluctanceRotorBuiltTurnedIsJoinedOrRefusedByItsAngle) {
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "sr.qsl", kSrMachine);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed(run.log, "sr 5 joined"), -1.0) << run.log;
  EXPECT_NE(run.log.find("WARNING: connect_models(), Airgap corners not aligned: joined, rotor "
                         "turned 5.0 deg"),
            std::string::npos)
      << run.log;
  EXPECT_NE(printed_line(run.log, "sr 12 joined").find("refused"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("connect_models(), Rotor turned 12.0 deg: joins up to 10.4 deg "
                         "(m.zeroangl)"),
            std::string::npos)
      << run.log;
}

}  // namespace turned_rotor_join_test
}  // namespace quelm::test
