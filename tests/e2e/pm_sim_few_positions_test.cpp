// The PM motor simulation ("pm_sym_fast") of examples/pm_motor_sim.qsl with few positions over
// the electrical period. Runs of at most 12 positions restore the model before their load run;
// the load run must still carry its currents, and the torque of "Machine Data:" is the mean of
// the torques of the load run's positions.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace pm_sim_few_positions_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// The torque column of the last "Torque-Force" position table of a result file (the load run).
std::vector<double> load_torques(const std::string& text) {
  std::vector<double> torques;
  std::istringstream in(text);
  std::string line;
  bool table = false;
  while (std::getline(in, line)) {
    if (line.find("F-Path\t   Angle") != std::string::npos) {
      table = true;
      torques.clear();
      std::getline(in, line);  // the units
      continue;
    }
    if (!table) continue;
    std::istringstream row(line);
    int index = 0;
    double angle = 0, current = 0, fx = 0, fy = 0, tidpsi = 0, torque = 0;
    if (row >> index >> angle >> current >> fx >> fy >> tidpsi >> torque) {
      torques.push_back(torque);
    } else {
      table = false;
    }
  }
  return torques;
}

double section_torque(const std::string& text) {
  const std::string label = "torque [Nm]                         :";
  const std::size_t at = text.find(label);
  return at == std::string::npos ? NAN : std::stod(text.substr(at + label.size() + 1));
}

struct Case {
  int positions;
  bool loaded;  // 3 positions over the period see the no-load flux at 0 and 180 degrees only
};

class PmSimFewPositions : public ::testing::TestWithParam<Case> {};

TEST_P(PmSimFewPositions, TheMachineDataTorqueIsTheMeanOfThePositionTorques) {
  const Case c = GetParam();
  std::string script = read_file(kExamples + "pm_motor_sim.qsl");
  script = script.substr(0, script.find("-- The newest result file"));
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"m.nu_move_steps = 13",
                                            "m.nu_move_steps = " + std::to_string(c.positions)},
        {"m.optim_i_up = 1", "m.optim_i_up = 0"}}) {
    ASSERT_NE(script.find(from), std::string::npos) << from;
    script.replace(script.find(from), from.size(), to);
  }
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "pm_few.qsl", script);
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string text = read_file(dir.file("pm_motor_sim_001.BCH"));
  const std::vector<double> t = load_torques(text);
  ASSERT_EQ(static_cast<int>(t.size()), c.positions);
  // One period: the last position is the first of the next.
  double mean = 0.0;
  for (std::size_t q = 0; q + 1 < t.size(); ++q) mean += t[q];
  mean /= static_cast<double>(t.size() - 1);
  const double written = section_torque(text);
  EXPECT_NEAR(written, mean, 1e-4 + 1e-4 * std::fabs(mean));
  // 10 A peak on the surface magnets at angle 0: about 8.4 N m.
  if (c.loaded) {
    EXPECT_GT(written, 8.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, PmSimFewPositions,
                         ::testing::Values(Case{3, false}, Case{4, true}, Case{5, true},
                                           Case{7, true}));

// A run of few positions rebuilds the phase windings and puts the model back from the copy it
// kept in memory: a script that loaded the saved model and changed its rotor iron to mu_r 500
// without saving still has that change after the run, and the model file is as the script
// opened it (the run writes no model file of its own).
TEST(PmSimFewPositionsModel, TheRunKeepsTheModelInMemoryAndLeavesTheModelFile) {
  ScratchDir dir;
  const ExampleRun built = run_example(dir, "pm_motor_sim.qsl", {"model"});
  ASSERT_EQ(built.result.status, 0) << built.result.err;
  // The model file as a script opens it (the opening writes it once).
  ASSERT_EQ(run_script(dir, "open.qsl", "load_model('pm_motor_sim')\n").result.status, 0);
  const std::string opened = read_file(dir.file("pm_motor_sim.I7"));
  ASSERT_FALSE(opened.empty());
  std::string example = read_file(kExamples + "pm_motor_sim.qsl");
  const std::size_t from = example.find("local peak_current = 10");
  const std::size_t to = example.find("-- The newest result file");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::string run = example.substr(from, to - from);
  const std::string steps = "m.nu_move_steps = 13";
  ASSERT_NE(run.find(steps), std::string::npos);
  run.replace(run.find(steps), steps.size(), "m.nu_move_steps = 7");
  const ExampleRun ran = run_script(
      dir, "unsaved.qsl",
      "exit_on_error = true\nload_model('pm_motor_sim')\ndef_mat_fm(15, 5, 'blue', 500, 100)\n" +
          run + "printf('perm after the run %g', get_elem_data('perm', 15, 5))\n");
  ASSERT_EQ(ran.result.status, 0) << ran.result.err << ran.log;
  EXPECT_NEAR(printed(ran.log, "perm after the run"), 500.0, 1e-3) << ran.log;
  EXPECT_TRUE(read_file(dir.file("pm_motor_sim.I7")) == opened)
      << "the model file was written by the run";
}

}  // namespace
}  // namespace pm_sim_few_positions_test
}  // namespace quelm::test
