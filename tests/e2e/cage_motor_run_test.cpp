// The cage induction motor of examples/cage_motor.qsl run in batch mode: its cage built bar by
// bar with add_to_bar, the induction-machine calculation at three slips, and its result file
// read back record by record.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace cage_motor_run_test {
namespace {

// One slip block of the result table: the value row (slip %, torque, voltage, current, power,
// cos phi, frequency), the rows of the phases (voltage, current, power, cos phi), T2 and P2.
struct SlipBlock {
  std::vector<double> values;
  std::vector<std::vector<double>> phases;
  double t2 = NAN, p2 = NAN;
};

std::vector<double> numbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (double x = 0.0; in >> x;) v.push_back(x);
  return v;
}

double after_colon(const std::string& line) { return std::stod(line.substr(line.find(':') + 1)); }

// The blocks after the table header of the result file.
std::vector<SlipBlock> slip_blocks(const std::vector<std::string>& lines, std::size_t header) {
  std::vector<SlipBlock> blocks;
  for (std::size_t k = header + 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (line.rfind("Phase:", 0) == 0) {
      if (blocks.empty()) break;
      blocks.back().phases.push_back(numbers(line.substr(8)));
    } else if (line.rfind("Torque = P2/(s.omega) [Nm]:", 0) == 0) {
      if (blocks.empty()) break;
      blocks.back().t2 = after_colon(line);
    } else if (line.rfind("Rotor-Losses P2", 0) == 0) {
      if (blocks.empty()) break;
      blocks.back().p2 = after_colon(line);
    } else if (const std::vector<double> row = numbers(line); row.size() == 7) {
      blocks.push_back({row, {}, NAN, NAN});
    } else if (line.find_first_not_of(' ') != std::string::npos) {
      break;  // the end of the table
    }
  }
  return blocks;
}

TEST(CageMotorRun, TorqueRisesToItsMaximumAndFallsAndAgreesWithTheRotorLossesInTheResultFile) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "cage_motor.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed(run.log, "Bars of the cage"), 12.0) << run.log;
  EXPECT_GE(printed(run.log, "asyn_motor passes"), 1.0) << run.log;  // no failure (negative)

  std::vector<std::string> lines;
  expect_tutorial_figures(read_file(dir.file("cage_motor_001.ASM")), "cage_motor.qsl");
  std::istringstream file(read_file(dir.file("cage_motor_001.ASM")));
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  const auto find = [&](const std::string& text) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].rfind(text, 0) == 0) return k;
    }
    ADD_FAILURE() << "no record " << text;
    return lines.size();
  };
  // The title of the header, the machine data as given, the kind of run.
  find(" Simulation performance Induction-Motor");
  const std::size_t input = find(" Input data:");
  ASSERT_LT(input + 14, lines.size());
  EXPECT_EQ(lines[input + 2].substr(0, 50), "  Stator windings voltage (RMS)[V]     =  100.    ");
  EXPECT_EQ(lines[input + 7].substr(0, 50), "  Stator phase winding wires/slot side    50.0    ");
  EXPECT_EQ(lines[input + 13].substr(0, 50), "  Number of parallel windings          =  1.00    ");
  find(" Nonlinear Calculation");
  find("Simulation Results:");

  // Over 555 W of input: the powers in kilowatts, a rotating machine: torque.
  const std::size_t header =
      find("S LIP[%]  TORQUE[Nm]  VOLTAGE[V] CURRENT[A] POWER[kW]  COSPHI  FREQUENCY[Hz]");
  ASSERT_LT(header, lines.size());
  const std::vector<SlipBlock> blocks = slip_blocks(lines, header);
  ASSERT_EQ(blocks.size(), 3u);
  const double slips[] = {1.0, 3.0, 20.0};
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const SlipBlock& b = blocks[k];
    SCOPED_TRACE("slip " + std::to_string(slips[k]));
    EXPECT_DOUBLE_EQ(b.values[0], slips[k]);
    EXPECT_DOUBLE_EQ(b.values[6], 50.0);
    // Star connection: the line voltage is sqrt(3) times the 100 V of every phase.
    EXPECT_NEAR(b.values[2], 173.0, 0.5);
    ASSERT_EQ(b.phases.size(), 3u);
    for (const std::vector<double>& phase : b.phases) {
      ASSERT_EQ(phase.size(), 4u);
      EXPECT_NEAR(phase[0], 100.0, 0.5);
      // The three phases of the symmetric machine carry the same current and power.
      EXPECT_NEAR(phase[1], b.values[3], 0.01 * b.values[3]);
      EXPECT_NEAR(3.0 * phase[2], b.values[4], 0.02 * b.values[4]);
    }
    EXPECT_GT(b.values[1], 0.0);  // motoring at a positive slip
    EXPECT_GT(b.values[5], 0.0);
    EXPECT_GT(b.p2, 0.0);
    // The torque from the rotor losses and the Maxwell stress along the gap circle agree.
    EXPECT_NEAR(b.t2, b.values[1], 0.05 * b.values[1]);
  }
  // The breakdown lies between the slips: the torque rises from 1 % to 3 % and falls to 20 %.
  EXPECT_GT(blocks[1].values[1], blocks[0].values[1]);
  EXPECT_GT(blocks[1].values[1], blocks[2].values[1]);
  // The rotor losses grow with the slip.
  EXPECT_LT(blocks[0].p2, blocks[1].p2);
  EXPECT_LT(blocks[1].p2, blocks[2].p2);
}

}  // namespace
}  // namespace cage_motor_run_test
}  // namespace quelm::test
