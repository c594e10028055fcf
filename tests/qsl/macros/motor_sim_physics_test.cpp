// run_models("pm-motor_sim") on a two-pole PM commutator motor with a slotless armature and
// linear iron: the torque per ampere and the EMK flux are both Z Phi / (2 pi) (Z armature
// conductors, Phi the pole flux), the torque of the last field step is that of a single field
// solution with the same currents, and the characteristic starts at the locked-rotor current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/db/model_db.h"
#include "qsl/pm_commutator_machine.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace motor_sim_physics_test {

constexpr double kLength = 0.1;   // m
constexpr double kPath = 0.028;   // m
constexpr double kConductors = 6 * 2 * 20;

// The pole flux of the solved field: the spread of the vector potential over the nodes of the
// torque path circle, times the length.
double pole_flux() {
  const model::NodTable& t = model::db().nod_table;
  double largest = -1e30, smallest = 1e30;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || std::fabs(std::hypot(t.x[u], t.y[u]) - kPath) > 1e-5) continue;
    largest = std::max(largest, static_cast<double>(t.vp_re[u]));
    smallest = std::min(smallest, static_cast<double>(t.vp_re[u]));
  }
  return (largest - smallest) * kLength;
}

class PmMotorSimPhysics : public QslFixture {};

TEST_F(PmMotorSimPhysics, TorqueAndEmkFluxAreTheCommutatorMachineConstant) {
  ASSERT_EQ(run(kPmCommutatorMachine), "") << log();
  ASSERT_EQ(run(kPmMotorSimRun), "") << log();
  const calc::MotorFluxTables t = state().calc.results->motor_sim.flux_tables;
  ASSERT_GE(std::stoi(eval("st_pm")), 0) << log();
  ASSERT_EQ(log().find("WARNING"), std::string::npos) << log();
  ASSERT_EQ(t.count, 8);

  // The model is back as it was: no armature current; its field is that of the magnets.
  ASSERT_EQ(run("calc_field_single()"), "") << log();
  const double constant = kConductors * pole_flux() / kTwoPiDouble;
  ASSERT_GT(constant, 0.0);
  EXPECT_NEAR(t.emk[1], constant, 0.05 * constant);
  for (int k = 2; k <= 8; ++k) EXPECT_NEAR(t.torq[k], constant, 0.05 * constant) << k;
  EXPECT_FLOAT_EQ(t.cur[8], 5.0f);

  // The last step again as a single field solution: -2.5 A in coils 1..3, +2.5 A in 4..6 (the current file lists 4..6 first).
  state().base.machine->fc_radius = static_cast<float>(kPath);
  state().base.machine->arm_length = 100.0f;
  ASSERT_EQ(run(R"(
    for k = 1, 6 do def_curr_wdg(k, k <= 3 and -2.5 or 2.5) end
    calc_field_single()
    _, _, torque = force_torque()
  )"), "") << log();
  const double single = std::stod(eval("torque"));
  const double last = t.torq[8] * t.cur[8];
  EXPECT_NEAR(last, single, 0.005 * std::fabs(single));

  // The characteristic file starts at the locked-rotor current (24 V - 1 V) / 0.5 Ohm.
  std::string bch;
  for (const auto& e : std::filesystem::directory_iterator(path()))
    if (e.path().extension() == ".BCH") bch = quelm::test::read_file(e.path().string());
  ASSERT_NE(bch.find("** CHARACTERISTICS of Permanent-Magnet-Motors **"), std::string::npos);
  EXPECT_NE(bch.find("\t  46.00    \t"), std::string::npos) << bch;
}

// With linear iron the EMK flux of a current step is the flux the armature coils link, the
// same flux as the torque per ampere: in the PM motor (excited by its magnets) and in the
// universal motor (its series field coil a concentrated coil, its field far from sinusoidal)
// the two agree at every step with current, with full-pitched coils and with the two-layer
// winding whose coils are one belt short of the pole pitch. The flux through the torque path
// circle, which the EMK flux was once taken from, lies 4 % above both.
TEST_F(PmMotorSimPhysics, EmkFluxAndTorqueFluxAreOneFluxInBothCommutatorMotors) {
  struct Case {
    const char* what;
    std::string machine;
    const char* sim;
    int steps;
  };
  const Case cases[] = {
      {"PM motor", kPmCommutatorMachine, kPmMotorSimRun, 8},
      {"universal motor", kUniversalMotorMachine, kUniMotorSimRun, 5},
      {"PM motor, short-pitched", kPmShortPitchedMachine, kPmMotorSimRun, 8},
      {"universal motor, short-pitched", universal_motor_machine(true), kUniMotorSimRun, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run(c.machine), "") << log();
    ASSERT_EQ(run(c.sim), "") << log();
    const calc::MotorFluxTables t = state().calc.results->motor_sim.flux_tables;
    ASSERT_EQ(t.count, c.steps);
    // The first step has no current of its own (the PM motor none, the universal motor a
    // millionth): its torque flux is extrapolated.
    for (int k = 2; k <= c.steps; ++k) {
      SCOPED_TRACE(k);
      ASSERT_GT(t.torq[k], 0.0f);
      EXPECT_NEAR(t.emk[k], t.torq[k], 0.005 * t.torq[k]);
    }
    ASSERT_EQ(run("save_model('close')"), "") << log();
  }
}

}  // namespace motor_sim_physics_test
}  // namespace quelm::qsl::test
