// The four-pole cage induction motor of examples/cage_motor.qsl run in batch mode over nine
// slips (three runs of the induction-machine calculation), its result files read back record by
// record: a symmetric three-phase machine whose input power is the stator copper losses plus
// the air-gap power T omega_s, whose rotor losses are s times the air-gap power, with a rated
// point at a few per cent slip, the breakdown torque at a physical slip and a starting point;
// and near no load, the totals of the phase rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

std::vector<std::string> file_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream file(read_file(path));
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::size_t find_record(const std::vector<std::string>& lines, const std::string& text) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind(text, 0) == 0) return k;
  }
  ADD_FAILURE() << "no record " << text;
  return lines.size();
}

TEST(CageMotorRun, PowerBalanceRatedPointBreakdownAndStartOverSlip) {
  ScratchDir dir;
  // On the coarse mesh of twice the example's node distances.
  const ExampleRun run = run_example(dir, "cage_motor.qsl", {"mesh=2"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  // The rows the tutorial page shows are those the run printed.
  expect_page_figures("docs/tutorials.md", run.log, "cage_motor.qsl mesh=2");

  constexpr double kPi = 3.14159265358979;
  const double r1 = 2.28, omega_s = 2.0 * kPi * 50.0 / 2.0;  // Ohm, rad/s (two pole pairs)
  const double slips[] = {1, 2, 3, 5, 10, 20, 30, 50, 100};
  std::vector<SlipBlock> blocks;
  for (int file = 1; file <= 3; ++file) {
    SCOPED_TRACE("result file " + std::to_string(file));
    char name[32];
    std::snprintf(name, sizeof name, "cage_motor_%03d.ASM", file);
    const std::vector<std::string> lines = file_lines(dir.file(name));
    find_record(lines, " Simulation performance Induction-Motor");
    const std::size_t input = find_record(lines, " Input data:");
    ASSERT_LT(input + 14, lines.size());
    // The machine data as given: 230.9 V a phase, 20 wires a layer side, the bar length with
    // the end rings, two pole pairs of which one pole is built.
    EXPECT_EQ(lines[input + 2].substr(0, 50), "  Stator windings voltage (RMS)[V]     =  231.    ");
    EXPECT_EQ(lines[input + 7].substr(0, 50), "  Stator phase winding wires/slot side    20.0    ");
    EXPECT_EQ(lines[input + 9].substr(0, 50), "  Effect. rotor bar length (+end)  [mm]=  168.    ");
    EXPECT_EQ(lines[input + 11].substr(0, 50), "  Number of Pole pairs                 =  2.00    ");
    EXPECT_EQ(lines[input + 12].substr(0, 50), "  Number of Poles simulated            =  1.00    ");
    find_record(lines, " Nonlinear Calculation");
    find_record(lines, " MC-File used in calculation");
    // Over 555 W of input: the powers in kilowatts.
    const std::size_t header =
        find_record(lines, "S LIP[%]  TORQUE[Nm]  VOLTAGE[V] CURRENT[A] POWER[kW]  COSPHI  FREQUENCY[Hz]");
    ASSERT_LT(header, lines.size());
    const std::vector<SlipBlock> run_blocks = slip_blocks(lines, header);
    ASSERT_EQ(run_blocks.size(), 3u);
    blocks.insert(blocks.end(), run_blocks.begin(), run_blocks.end());
  }
  ASSERT_EQ(blocks.size(), std::size(slips));

  struct Point {
    double s, torque, current, p1, cos_phi, p2;
  };
  std::vector<Point> points;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const SlipBlock& b = blocks[k];
    SCOPED_TRACE("slip " + std::to_string(slips[k]));
    ASSERT_EQ(b.values.size(), 7u);
    EXPECT_DOUBLE_EQ(b.values[0], slips[k]);
    EXPECT_DOUBLE_EQ(b.values[6], 50.0);
    EXPECT_NEAR(b.values[2], 400.0, 1.0);  // star: the line voltage
    ASSERT_EQ(b.phases.size(), 3u);
    // The rotor stands at one position in the time-harmonic solution, its slots under each
    // phase a little differently: the phases differ by a few per cent, their mean current is
    // the line current (star) and their powers add up to the input power.
    double current_sum = 0.0, power_sum = 0.0;
    for (const std::vector<double>& phase : b.phases) {
      ASSERT_EQ(phase.size(), 4u);
      EXPECT_NEAR(phase[0], 231.0, 0.5);
      EXPECT_NEAR(phase[1], b.values[3], 0.1 * b.values[3]);
      EXPECT_NEAR(3.0 * phase[2], b.values[4], 0.15 * b.values[4]);
      current_sum += phase[1];
      power_sum += phase[2];
    }
    EXPECT_NEAR(current_sum / 3.0, b.values[3], 0.01 * b.values[3]);
    EXPECT_NEAR(power_sum, b.values[4], 0.01 * b.values[4]);
    const Point p{slips[k] / 100.0, b.values[1], b.values[3], 1000.0 * b.values[4], b.values[5],
                  1000.0 * b.p2};
    points.push_back(p);
    EXPECT_GT(p.torque, 0.0);  // motoring at a positive slip
    const double p_ag = p.torque * omega_s;
    // Power balance of the loss-free iron: input = stator copper losses + air-gap power.
    EXPECT_NEAR(p.p1, 3.0 * p.current * p.current * r1 + p_ag, 0.03 * p.p1);
    // The rotor losses are the slip's share of the air-gap power, the torque from them the
    // torque along the gap circle.
    EXPECT_NEAR(p.p2, p.s * p_ag, 0.04 * p.s * p_ag);
    EXPECT_NEAR(b.t2, p.torque, 0.04 * p.torque);
  }
  // Slightly loaded (1 %), the current is mostly the magnetising current: a third to a half of
  // the rated current, lagging.
  const Point& light = points[0];
  const Point& rated = points[3];  // 5 %
  const double magnetising = light.current * std::sqrt(1.0 - light.cos_phi * light.cos_phi);
  EXPECT_GT(magnetising, 0.3 * rated.current);
  EXPECT_LT(magnetising, 0.5 * rated.current);
  // The rated point: about 3.3 kW at 5 % slip with a power factor and an efficiency of a
  // sound small motor (no iron or friction losses counted).
  const double p_mech = (1.0 - rated.s) * rated.torque * omega_s;
  EXPECT_GT(p_mech, 3000.0);
  EXPECT_LT(p_mech, 3700.0);
  EXPECT_GT(rated.cos_phi, 0.8);
  EXPECT_LT(rated.cos_phi, 0.9);
  EXPECT_GT(p_mech / rated.p1, 0.8);
  EXPECT_LT(p_mech / rated.p1, 0.92);
  // The breakdown: the torque rises to its largest value at 20 or 30 % slip, twice the rated
  // torque or more, and falls beyond it.
  std::size_t top = 0;
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (points[k].torque > points[top].torque) top = k;
  }
  EXPECT_TRUE(points[top].s == 0.2 || points[top].s == 0.3) << points[top].s;
  EXPECT_GT(points[top].torque, 1.8 * rated.torque);
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (k < top) {
      EXPECT_GT(points[k].torque, points[k - 1].torque) << k;
    }
    if (k > top) {
      EXPECT_LT(points[k].torque, points[k - 1].torque) << k;
    }
    // The current and the rotor losses grow with the slip.
    EXPECT_GT(points[k].current, points[k - 1].current) << k;
    EXPECT_GT(points[k].p2, points[k - 1].p2) << k;
  }
  // The start: more than the rated torque at four to eight times the rated current.
  const Point& start = points.back();
  EXPECT_GT(start.torque, 1.2 * rated.torque);
  EXPECT_GT(start.current, 4.0 * rated.current);
  EXPECT_LT(start.current, 8.0 * rated.current);
}

// At the small slips of a motor near no load the result table's value row is what its phase
// rows give: the input power their sum, the power factor their mean, and, with some slip, a
// torque. Below 0.05 % slip the row gave 0 W, power factor 0 and 0 N m beside phase rows of
// 58 W, and the example an efficiency of "-".
TEST(CageMotorRun, TheTotalsAtSmallSlipsAreThoseOfThePhaseRows) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "cage_motor.qsl", {"mesh=2", "0", "0.001", "0.01"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const std::vector<std::string> lines = file_lines(dir.file("cage_motor_001.ASM"));
  const std::size_t header =
      find_record(lines, " S LIP[%]  TORQUE[Nm]  VOLTAGE[V] CURRENT[A] POWER[W]  COSPHI  FREQUENCY[Hz]");
  ASSERT_LT(header, lines.size());
  const std::vector<SlipBlock> blocks = slip_blocks(lines, header);
  ASSERT_EQ(blocks.size(), 3u);
  const double slips[] = {0.0, 0.001, 0.01};
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const SlipBlock& b = blocks[k];
    SCOPED_TRACE("slip " + std::to_string(slips[k]));
    ASSERT_EQ(b.values.size(), 7u);
    EXPECT_DOUBLE_EQ(b.values[0], slips[k]);
    ASSERT_EQ(b.phases.size(), 3u);
    double power_sum = 0.0, cos_sum = 0.0;
    for (const std::vector<double>& phase : b.phases) {
      ASSERT_EQ(phase.size(), 4u);
      power_sum += phase[2];
      cos_sum += phase[3];
    }
    // The stator copper losses of the magnetising current, some 50 W.
    EXPECT_GT(power_sum, 30.0);
    EXPECT_NEAR(b.values[4], power_sum, 0.01 * power_sum);
    EXPECT_NEAR(b.values[5], cos_sum / 3.0, 0.01 * cos_sum / 3.0);
    if (slips[k] == 0.0) {
      EXPECT_EQ(b.values[1], 0.0);  // no rotor current, no torque
      EXPECT_EQ(b.t2, 0.0);
    } else {
      EXPECT_GT(b.values[1], 0.0);  // motoring
      EXPECT_GT(b.t2, 0.0);
    }
  }
  // The example's rows: the efficiency of the input power, not "-".
  EXPECT_EQ(run.log.find("    -\n"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace cage_motor_run_test
}  // namespace quelm::test
