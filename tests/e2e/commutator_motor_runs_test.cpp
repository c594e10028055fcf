// The commutator-machine simulations through the program in batch mode: examples/pm_dc_motor.qsl
// (the brushed PM DC motor) and "uni-motor_sim" on a universal motor with a series field
// winding in its stator.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "e2e/example_runs.h"
#include "qsl/pm_commutator_machine.h"
#include "support/test_support.h"

namespace quelm::test {
namespace commutator_motor_runs_test {

TEST(PmDcMotorExample, PrintsItsConstantsAndWritesTheCharacteristic) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "pm_dc_motor.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const double ke = printed(run.log, "voltage constant kE");
  const double ik = printed(run.log, "locked-rotor current Ik");
  const double n0 = printed(run.log, "no-load speed");
  EXPECT_GT(ke, 0.0) << run.log;
  EXPECT_NEAR(ik, 46.0, 1e-3) << run.log;
  // The no-load speed of the torque flux lies within 5 % of that of the EMK flux.
  EXPECT_NEAR(n0, 60.0 * 24.0 / (2.0 * 3.14159265358979 * ke), 0.05 * n0) << run.log;
  const std::string bch = read_file(dir.file("pm_dc_001.BCH"));
  EXPECT_NE(bch.find("** CHARACTERISTICS of Permanent-Magnet-Motors **"), std::string::npos);
  EXPECT_NE(bch.find(" Speed [1/min]\t Current [A]\t Torque [Nm]\t Power [W]"),
            std::string::npos);
  // The motor data of the run, each under its own label (the file put them under the labels
  // of the universal motor: the stack length as the armature resistance, the resistance as the
  // frequency); a DC motor has no frequency line.
  struct Value {
    const char* label;
    double value;
  } values[] = {
      {" Voltage [RMS]              [V]       =", 24.0},
      {" Nominal  current [RMS] IN  [A]       =", 5.0},
      {" Armature wdg. resistance   [Ohm]     =", 0.5},
      {" Radius of torque path      [mm]      =", 28.0},
      {" Effect. armature length    [mm]      =", 100.0},
      {" Brush voltage              [V]       =", 1.0},
      {" Number of poles                      =", 2.0},
  };
  for (const Value& v : values) EXPECT_NEAR(printed(bch, v.label), v.value, 1e-6) << v.label;
  EXPECT_EQ(bch.find(" Frequency "), std::string::npos) << bch;
}

// A two-pole universal motor: the slotless armature of the PM motor example inside, a series
// field coil in the stator (go side above, return side below the field axis at 0 degrees).
const std::string kUniversalMotor = "exit_on_error = true\n" +
                                    qsl::test::kUniversalMotorMachine +
                                    qsl::test::kUniMotorSimRun + R"(
assert(st_uni >= 0, 'the simulation failed')
save_model('close')
)";

TEST(UniMotorSimRun, ASeriesMotorGetsItsCharacteristicFile) {
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "uni_mot.qsl", kUniversalMotor);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(run.log.find("WARNING"), std::string::npos) << run.log;
  const std::string bch = read_file(dir.file("uni_mot_001.BCH"));
  ASSERT_NE(bch.find("** CHARACTER_RIstics of Universal-Motors **"), std::string::npos) << bch;
  // Direct supply: the file of the PM writer, five current steps, rows over the speed.
  EXPECT_NE(bch.find(" Current [A]\t Flux_EMK [Vs]\t Flux_Torq [Vs]\t Torque [Nm]\n"),
            std::string::npos);
  EXPECT_NE(bch.find(" Effect. armature length    [mm]      =   60.0000"), std::string::npos)
      << bch;
  const std::size_t rows = bch.find(" Speed [1/min]");
  ASSERT_NE(rows, std::string::npos);
  int count = 0;
  for (std::size_t p = bch.find('\n', bch.find('\n', rows) + 1); p != std::string::npos &&
                                                                  p + 1 < bch.size();
       p = bch.find('\n', p + 1))
    if (bch.find('\t', p) < bch.find('\n', p + 1)) ++count;
  EXPECT_GE(count, 2) << bch;
}

}  // namespace commutator_motor_runs_test
}  // namespace quelm::test
