// examples/cage_start.qsl under `quelm -b`: the four-pole cage motor started on the line from
// rest, its voltage-fed stator, its cage with the end rings and the rotor's mechanical equation
// in one run in time. The rotor runs up to the synchronous speed, the inrush current falls to
// about the no-load current of the stator's own inductance and resistance, and the files of the
// run hold a speed rising from rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace cage_start_example_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The records of the mechanical file: time, angle, speed (rad/s), torque.
std::vector<std::vector<double>> mechanical_records(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::vector<double> v;
    for (double x; f >> x;) v.push_back(x);
    if (v.size() == 4 && f.eof()) rows.push_back(v);
  }
  return rows;
}

// The example's converged mesh over 20 periods takes minutes: the test runs it on the coarse
// mesh of its quick look (4 mm, the air gap at a third of it) over six periods, whose figures
// the tutorial page shows beside those of the converged run.
TEST(CageStartExample, TheMotorRunsUpToSynchronousSpeedAndDrawsItsNoLoadCurrent) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "cage_start.qsl", {"4", "30", "6", "0.002", "3"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "cage_start.qsl 4 30 6 0.002 3");

  // No load, no friction: the rotor runs at the synchronous speed, about which it still swings
  // (the end rings damp the light rotor slowly), driven by a torque small beside the start's.
  const double speed = printed(run.log, "    mean speed");
  EXPECT_NEAR(speed, 1500.0, 0.005 * 1500.0) << run.log;
  const auto rows = mechanical_records(read_file(dir.file("cage_start.stm")));
  double largest = 0.0;
  for (const auto& r : rows) largest = std::max(largest, std::fabs(r[3]));
  EXPECT_LT(std::fabs(printed(run.log, "    mean torque")), 0.1 * largest) << run.log;

  // Near the synchronous speed the cage carries little current: each phase draws about the
  // current of its own impedance, and the start drew several times as much.
  const double by_hand = printed(run.log, "By hand: no-load current U/|R + j w L|");
  ASSERT_GT(by_hand, 5.0) << run.log;
  for (const char* phase : {"A", "B", "C"}) {
    const std::string label = std::string("current amplitude phase ") + phase + " (fundamental)";
    const double i = printed(run.log, label);
    EXPECT_NEAR(i, by_hand, 0.06 * by_hand) << phase << "\n" << run.log;
  }
  EXPECT_GT(printed(run.log, "largest phase current of the start"), 3.0 * by_hand) << run.log;

  // The speed rises from rest: one record a step, the first at rest, and within the first two
  // periods (0.04 s) it has passed 95 % of the synchronous speed.
  ASSERT_EQ(rows.size(), 181u) << run.log;
  EXPECT_EQ(rows.front()[2], 0.0);
  const double sync = 2.0 * kPi * 50.0 / 2.0;
  const double reached = printed(run.log, "95 % of synchronous speed reached after");
  EXPECT_GT(reached, 0.0) << run.log;
  EXPECT_LT(reached, 0.04) << run.log;
  bool passed = false;
  for (const auto& r : rows) passed = passed || (r[0] <= 0.04 && r[2] >= 0.95 * sync);
  EXPECT_TRUE(passed);

  // The cage damps the swing about the synchronous speed: in the last period the speed lies
  // nearer to it than in the third (on this mesh about 20 % against 31 %).
  auto swing = [&](double from, double to) {
    double d = 0.0;
    for (const auto& r : rows)
      if (r[0] > from + 1e-9 && r[0] <= to + 1e-9) d = std::max(d, std::fabs(r[2] / sync - 1.0));
    return d;
  };
  const double third = swing(0.04, 0.06), last = swing(0.10, 0.12);
  EXPECT_GT(third, 0.1);
  EXPECT_LT(last, 0.8 * third);
}

// The direct step takes each winding as a circuit of its own: the cage run by it is refused on
// its first step, naming the group and the run that holds it, not each bar asked for a source
// of its own (which would run the bars without their rings).
TEST(CageStartExample, TheDirectStepRefusesTheCageAndNamesTheRunThatHoldsIt) {
  ScratchDir dir;
  std::string text = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/cage_start.qsl");
  const std::string run_call = "calc_field_ts_dcur(0, count * dt";
  const std::size_t at = text.find(run_call);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, run_call.size(), "calc_field_ts(0, count * dt");
  const ExampleRun run = run_script(dir, "cage_direct.qsl", text, {"4", "30", "0.1"});
  EXPECT_NE(run.result.status, 0) << run.log;
  EXPECT_NE(run.log.find("Error by solving system equation: Winding group cage (28 windings) is "
                         "a cage: the direct step takes each winding as a circuit of its own, "
                         "without the end rings; calc_field_ts_dcur holds the cage"),
            std::string::npos)
      << run.log;
}

}  // namespace
}  // namespace cage_start_example_test
}  // namespace quelm::test
