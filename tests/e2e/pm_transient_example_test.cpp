// examples/pm_transient.qsl under `quelm -b`: the 36-slot surface-magnet machine with open
// windings turned in time; the fundamentals of its three phase voltages are the back-EMF of
// the static multi-position solutions, and its torque at every rotor angle the static torque
// there, with linear steel and on the M330 curve, turning forwards and backwards.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace pm_transient_example_test {
namespace {

// One node pitch of the sliding circle a step, a little over one period (the first steps of
// the field rising from zero before the period the script evaluates).
TEST(PmTransientExample, ThreePhasesGiveTheStaticBackEmfAndTheTorqueTheStaticTorque) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "pm_transient.qsl", {"3", "0", "1.1"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "pm_transient.qsl 3 0 1.1");
  expect_page_figures("docs/examples.md", run.log, "pm_transient.qsl 3 0 1.1");
  for (const char* name : {"pm_transient.stc", "pm_transient.stv", "pm_transient.stm"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name << "\n" << run.log;
  EXPECT_NE(printed_line(run.log, "  Time stepping").find("1.0000 node pitches a step"),
            std::string::npos)
      << run.log;
  const double emf = printed(run.log, "back-EMF amplitude (fundamental)");
  ASSERT_GT(emf, 100.0) << run.log;
  // Each phase has its twelve coil sides: the three carry the one back-EMF.
  for (const char* phase : {"A", "B", "C"}) {
    const double v = printed(run.log, std::string("voltage amplitude phase ") + phase + " (fundamental)");
    EXPECT_NEAR(v, emf, 0.005 * emf) << phase << "\n" << run.log;
  }
  const double cogging = printed(run.log, "cogging torque (largest above the mean)");
  ASSERT_GT(cogging, 0.5) << run.log;
  EXPECT_LT(printed(run.log, "largest torque difference at one angle"), 0.005 * cogging)
      << run.log;
  // No current: no mean torque.
  EXPECT_LT(std::fabs(printed(run.log, "mean torque")), 0.02 * cogging) << run.log;
}

// The example with the static back-EMF over the electrical period left out: the tests of the
// steel on its curve compare the torque of the steps with the static torque at their angles,
// which the second static run gives alone (its first position, solved from whatever field the
// model holds, is left out of the comparison, so the run before it does not matter).
std::string without_static_back_emf() {
  std::string text = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/pm_transient.qsl");
  const std::string from =
      "calc_field_multi(300, 1, perm_change)\nlocal emf = math.sqrt(2) * getval('noload_voltage')";
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), "local emf = 0");
  return text;
}

// The steel on its curve, on a coarse mesh (56 steps a period), turning either way: every
// step's nonlinear iteration settles, so that the reluctivities do not trail the rotor (which
// gave a mean torque that follows the direction of motion) and the torque at each angle is the
// static one.
TEST(PmTransientExample, NonlinearStepsSettleInBothDirections) {
  const std::string script = without_static_back_emf();
  for (const char* speed : {"1500", "-1500"}) {
    ScratchDir dir;
    write_file(dir.file("M330.MC"), read_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC"));
    const ExampleRun run = run_script(dir, "pm_transient.qsl", script, {"5", "0", "1.2", "M330", speed});
    ASSERT_EQ(run.result.status, 0) << speed << "\n" << run.result.err << run.log;
    const double cogging = printed(run.log, "cogging torque (largest above the mean)");
    ASSERT_GT(cogging, 0.5) << speed << "\n" << run.log;
    EXPECT_LT(std::fabs(printed(run.log, "mean torque")), 0.02 * cogging) << speed << "\n"
                                                                          << run.log;
    EXPECT_LT(printed(run.log, "largest torque difference at one angle"), 0.005 * cogging)
        << speed << "\n" << run.log;
  }
}

// calc_field_multi spreads more than 25 positions over the slot-pole period, away from the
// angles of the steps: on the example's own mesh of 1 mm, 25 steps in a slot pitch, the script
// stopped with "no torque table of the positions". It solves the static torque in parts of at
// most 25 positions, each begun one step before its first angle; in parts of three positions
// (two steps each) on a coarse mesh the torque at every angle is that of one part.
TEST(PmTransientExample, TheStaticTorqueInPartsIsThatOfOneRun) {
  const std::string script = without_static_back_emf();
  std::string in_parts = script;
  const std::string most = "local most_positions = 25\n";
  const std::size_t at = in_parts.find(most);
  ASSERT_NE(at, std::string::npos) << most;
  in_parts.replace(at, most.size(), "local most_positions = 3\n");
  double cogging[2] = {0.0, 0.0};
  for (int k = 0; k < 2; ++k) {
    ScratchDir dir;
    const ExampleRun run =
        run_script(dir, "pm_transient.qsl", k == 0 ? script : in_parts, {"5", "0", "1.2"});
    ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
    // Six positions of the steps, in one run or in three.
    int results = 0;
    while (std::filesystem::exists(dir.file("pm_transient_00" + std::to_string(results + 1) + ".BCH")))
      ++results;
    EXPECT_EQ(results, k == 0 ? 1 : 3) << run.log;
    cogging[k] = printed(run.log, "    cogging torque                    ");
    ASSERT_GT(cogging[k], 0.5) << run.log;
    EXPECT_LT(printed(run.log, "largest torque difference at one angle"), 0.005 * cogging[k])
        << run.log;
  }
  EXPECT_NEAR(cogging[1], cogging[0], 1e-3 * cogging[0]);
}

// The example's own mesh (1 mm, 18,804 unknowns), its first 24 steps: every step's pattern is
// analysed anew, and the factor of the 16th step had as many supernodes as the 15th's; its
// solve took the subtrees of the 15th, wrote before the room of their sums and the run ended
// with "munmap_chunk(): invalid pointer".
TEST(PmTransientExample, TheStepsOnTheShippedMeshRun) {
  std::string script = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/pm_transient.qsl");
  const std::string count = "local count = math.max(math.ceil(periods * steps - 1e-6), steps)\n";
  const std::size_t at = script.find(count);
  ASSERT_NE(at, std::string::npos) << count;
  script.replace(at, count.size(), "local count = 24\n");
  const std::string run_in_time = "calc_field_ts(0, count * dt, dt * 0.999, dt, dt)\n";
  const std::size_t run_at = script.find(run_in_time);
  ASSERT_NE(run_at, std::string::npos) << run_in_time;
  script.erase(run_at + run_in_time.size());
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "pm_transient.qsl", script);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  // The torque file: a record a step.
  int records = 0;
  std::istringstream lines(read_file(dir.file("pm_transient.stm")));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    double first = 0.0;
    if (fields >> first) ++records;
  }
  EXPECT_EQ(records, 24) << run.log;
}

// Steps that fall between whole pitches of the sliding interface are refused before the first
// step (their torque was 6 to 11 % of its peak off the static torque at the same angle): the
// script error names the pitches a step and the step that turns the rotor by whole pitches.
TEST(PmTransientExample, StepsBetweenWholePitchesAreRefused) {
  std::string script = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/pm_transient.qsl");
  const std::string run_in_time = "calc_field_ts(0, count * dt, dt * 0.999, dt, dt)\n";
  const std::size_t at = script.find(run_in_time);
  ASSERT_NE(at, std::string::npos) << run_in_time;
  script.erase(at + run_in_time.size());
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "pm_transient.qsl", script, {"5", "64", "0.3"});
  EXPECT_NE(run.result.status, 0) << run.log;
  const std::string error = run.log + run.result.err;
  const std::size_t said = error.find("calc_field_ts(),\na step of");
  ASSERT_NE(said, std::string::npos) << error;
  const std::string text = error.substr(said);
  EXPECT_NE(text.find("turns the rotor by 0.8750 pitches of the sliding interface"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("turns it by 1"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(dir.file("pm_transient.stm"))) << run.log;
}

}  // namespace
}  // namespace pm_transient_example_test
}  // namespace quelm::test
