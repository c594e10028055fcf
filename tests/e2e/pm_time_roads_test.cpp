// The 36-slot surface-magnet machine of examples/pm_transient.qsl fed by sine currents of 20 A
// and run in time on every road (the direct step, the iterative step, the current formulation):
// the rotor of each step stands where it is at the step's time, so that the mean torque of a
// period is that of the static solutions at the same currents and angles, at one and at two
// interface pitches a step and with steps that vary; varying steps take whole pitches only; a
// continued run goes on as one run does; the record at the start holds the field at the start;
// an inertia the speed step cannot hold is refused with the step it needs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace pm_time_roads_test {
namespace {

// The example up to its run in time, then the runs of the fixture.
std::string sine_runs_script() {
  std::string text = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/pm_transient.qsl");
  const std::string from = "-- 1. The periods in time at the prescribed speed, in fixed steps.";
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.erase(at);
  return text + read_file(fixture("ts/pm_sine_runs.lua"));
}

// The numbers of the log's line that begins with `label`, after the label (empty: no line).
std::vector<double> numbers_after(const std::string& log, const std::string& label) {
  const std::string line = printed_line(log, label);
  std::vector<double> v;
  if (line.empty()) return v;
  std::istringstream words(line.substr(label.size()));
  for (std::string w; words >> w;) {
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    if (end != w.c_str()) v.push_back(x);
  }
  return v;
}

// A run of the script at a node distance of 5 mm (56 interface pitches a period) at 1500 1/min.
ExampleRun sine_run(ScratchDir& dir, const std::vector<std::string>& what, bool iterative = false) {
  const std::string script = sine_runs_script();
  write_file(dir.file("pm_sine.qsl"), script);
  std::vector<std::string> args;
  if (iterative) args.push_back("--use-iterative-solver");
  for (const char* a : {"-b", "pm_sine.qsl", "5", "0", "1", "linear", "1500"}) args.push_back(a);
  args.insert(args.end(), what.begin(), what.end());
  ExampleRun run;
  run.result = run_quelm(args, dir.path().string());
  run.log = read_file(dir.file("QUELM-QSL.log"));
  return run;
}

TEST(PmTimeRoads, TheMeanTorqueOfEveryRoadIsThatOfTheStaticRuns) {
  ScratchDir statics_dir;
  const ExampleRun statics = sine_run(statics_dir, {"static"});
  ASSERT_EQ(statics.result.status, 0) << statics.result.err << statics.log;
  const std::vector<double> st = numbers_after(statics.log, "static positions");
  ASSERT_EQ(st.size(), 3u) << statics.log;
  ASSERT_EQ(st[0], 24);
  const double static_mean = st[1], static_first = st[2];
  ASSERT_LT(static_mean, -10.0) << statics.log;

  ScratchDir direct_dir, iterative_dir;
  const ExampleRun direct = sine_run(direct_dir, {"roads", "direct", "dcur"});
  ASSERT_EQ(direct.result.status, 0) << direct.result.err << direct.log;
  const ExampleRun iterative = sine_run(iterative_dir, {"roads", "iter"}, true);
  ASSERT_EQ(iterative.result.status, 0) << iterative.result.err << iterative.log;

  struct Case {
    const char* road;
    int pitches;  // a step
    bool varying;
    int records;  // of the period
  };
  const Case cases[] = {
      {"direct", 1, false, 56}, {"direct", 2, false, 28}, {"direct", 2, true, 0},
      {"iter", 1, false, 56},   {"iter", 2, false, 28},   {"iter", 2, true, 0},
      {"dcur", 1, false, 56},   {"dcur", 2, false, 28},   {"dcur", 2, true, 28},
  };
  // Per road and steps: records, the first record's time and torque, the mean torque.
  const auto figures = [&](const std::string& road, int pitches, bool varying) {
    const std::string label = "road " + road + " pitches " + std::to_string(pitches) +
                              " varying " + (varying ? "1" : "0");
    return numbers_after(road == "iter" ? iterative.log : direct.log, label);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.road) + " " + std::to_string(c.pitches) + (c.varying ? " varying" : ""));
    const std::vector<double> f = figures(c.road, c.pitches, c.varying);
    ASSERT_EQ(f.size(), 4u) << direct.log << iterative.log;
    const double mean = f[3];
    // The static torque is summed in the other ring of the gap: the runs in time stand about
    // 1 % from it, the rotor one step behind its sources 12 to 24 % at these steps.
    EXPECT_NEAR(mean, static_mean, 0.02 * std::fabs(static_mean));
    // The same steps by the current formulation.
    const std::vector<double> dcur = figures("dcur", c.pitches, c.varying);
    ASSERT_EQ(dcur.size(), 4u);
    EXPECT_NEAR(mean, dcur[3], 0.005 * std::fabs(static_mean));
    if (c.records > 0) {
      EXPECT_EQ(f[0], c.records);
    } else {
      // Steps of one or two pitches over the period.
      EXPECT_GE(f[0], 28);
      EXPECT_LE(f[0], 56);
    }
  }
  // The first record of the current formulation is the field at the start: its rotor at the
  // start angle, the torque that of the first static position.
  const std::vector<double> first = figures("dcur", 1, false);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[1], 0.0);
  EXPECT_NEAR(first[2], static_first, 0.02 * std::fabs(static_first));
}

// Steps that may vary between lengths none of which turns the rotor by whole pitches are
// refused before the first step; with the documented defaults and an output interval of two
// pitches every step turns the rotor by one or two whole pitches.
TEST(PmTimeRoads, VaryingStepsTakeWholePitchesOnly) {
  ScratchDir dir;
  const ExampleRun run = sine_run(dir, {"steps"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const std::string refused = printed_line(run.log, "between pitches ran");
  EXPECT_NE(refused.find("ran false"), std::string::npos) << refused;
  EXPECT_NE(refused.find("turns the rotor by 0.9400 pitches of the sliding interface"),
            std::string::npos)
      << refused;
  const std::string defaults = printed_line(run.log, "defaults ran");
  EXPECT_NE(defaults.find("ran true"), std::string::npos) << defaults;
  const std::vector<double> d = numbers_after(run.log, "defaults ran");
  ASSERT_EQ(d.size(), 3u) << defaults;
  EXPECT_GE(d[0], 7);       // records over half a period of 28 pitches
  EXPECT_LE(d[1], 2.001);   // pitches of the longest step: the output interval
  EXPECT_LT(d[2], 1e-3);    // off whole pitches
}

// A run of six steps continued by six more gives the records of one run of twelve, the
// voltages of the first continued step among them (it took the field rising from zero within
// it: thousands of volts), on both roads.
TEST(PmTimeRoads, AContinuedRunGoesOnAsOneRun) {
  ScratchDir dir;
  const ExampleRun run = sine_run(dir, {"continue"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  struct Case {
    const char* road;
    int records;
  };
  for (const Case& c : {Case{"dcur", 13}, Case{"direct", 12}}) {
    SCOPED_TRACE(c.road);
    const std::vector<double> f = numbers_after(run.log, std::string("continue ") + c.road);
    ASSERT_EQ(f.size(), 3u) << run.log;
    EXPECT_EQ(f[0], c.records);
    EXPECT_EQ(f[1], c.records);
    EXPECT_LT(f[2], 0.01);  // V, the largest difference of a record
  }
}

// A speed that follows the mechanics with a tiny inertia: refused at its first step with the
// inertia and the step it needs (the speed ran away to 1e12 1/min); a rotor of 0.05 kg m2 runs.
TEST(PmTimeRoads, AnInertiaTheSpeedStepCannotHoldIsRefused) {
  ScratchDir dir;
  const ExampleRun run = sine_run(dir, {"inertia"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  const std::string tiny = printed_line(run.log, "inertia 1e-12 ran");
  EXPECT_NE(tiny.find("ran false"), std::string::npos) << tiny;
  EXPECT_NE(tiny.find("moment of inertia of 1e-12 kg m2 (set_ext_torque) cannot follow steps of"),
            std::string::npos)
      << tiny;
  EXPECT_NE(tiny.find("the speed needs steps of at most"), std::string::npos) << tiny;
  const std::string held = printed_line(run.log, "inertia 0.05 ran");
  EXPECT_NE(held.find("ran true"), std::string::npos) << held;
  const std::vector<double> f = numbers_after(run.log, "inertia 0.05 ran");
  ASSERT_GE(f.size(), 1u) << held;
  EXPECT_NEAR(f[0], 157.08, 0.02 * 157.08) << held;  // rad/s: 1500 1/min, slowed a little
}

}  // namespace
}  // namespace pm_time_roads_test
}  // namespace quelm::test
