// The commutator-machine simulations through the program in batch mode: examples/pm_dc_motor.qsl
// (the brushed PM DC motor, also with its brushes shifted) and "uni-motor_sim" on a universal motor with a series field
// winding in its stator.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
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
  // The no-load speed is the characteristic's: its last row, where the current has fallen to
  // nothing, within 0.1 % of U / kE (the example printed the speed of the torque flux of the
  // step without current, 3952 1/min beside 3936 and U / kE 3938).
  const std::string bch_text = read_file(dir.file("pm_dc_001.BCH"));
  const std::string last_row = bch_text.substr(bch_text.rfind('\n', bch_text.find_last_not_of("\n ")) + 1);
  EXPECT_NEAR(n0, std::stod(last_row), 0.05) << last_row;
  EXPECT_NEAR(n0, 60.0 * 24.0 / (2.0 * 3.14159265358979 * ke), 0.001 * n0) << run.log;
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

// The brushes of the example shifted by m.brush_angle: the rotor with its armature is turned by
// the angle against the magnets, in the air gap (the torque path of the example, 28 mm, runs
// along the node chains between two rings of the gap, where the turn could not cut the rotor
// off: every angle but 0 ended in "Transformation not successful, no elements in range !!").
// The voltage constant falls with the cosine of the shift, and the torque per ampere is the
// voltage constant; the sign of the angle does not count.
TEST(PmDcMotorExample, ShiftedBrushesGiveTheVoltageConstantTimesTheCosineOfTheShift) {
  const double cases[] = {0.0, 30.0, -10.0};
  double ke0 = 0.0;
  for (const double angle : cases) {
    SCOPED_TRACE(angle);
    ScratchDir dir;
    std::string text = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/pm_dc_motor.qsl");
    const std::string from = "m.brush_angle = 0 ";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "m.brush_angle = " + std::to_string(angle) + " ");
    const ExampleRun run = run_script(dir, "pm_dc_shift.qsl", text);
    ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
    const double ke = printed(run.log, "voltage constant kE");
    if (angle == 0.0) ke0 = ke;
    EXPECT_NEAR(ke, ke0 * std::cos(angle * 3.14159265358979 / 180.0), 0.005 * ke0) << run.log;
    // The torque flux of the last step (the full current) against the EMK flux.
    const std::string bch = read_file(dir.file("pm_dc_001.BCH"));
    const std::size_t table = bch.find(" Current [A]\t Flux_EMK [Vs]\t Flux_Torq [Vs]");
    ASSERT_NE(table, std::string::npos) << bch;
    std::size_t at = bch.find('\n', table);
    std::string last;
    for (int row = 0; row < 9; ++row) {
      const std::size_t next = bch.find('\n', at + 1);
      const std::string line = bch.substr(at + 1, next - at - 1);
      if (line.find('\t') != std::string::npos) last = line;
      at = next;
    }
    ASSERT_FALSE(last.empty()) << bch;
    std::istringstream in(last);
    double current = 0.0, emk = 0.0, torque_flux = 0.0;
    in >> current >> emk >> torque_flux;
    EXPECT_NEAR(current, 5.0, 1e-3) << last;
    EXPECT_NEAR(torque_flux, ke, 0.01 * ke) << last;
  }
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
