// A batch run through the script dispatchers: a slab solved, its field read by post_models and
// the data exchange, a calculation started by run_models; a name of no calculation warns and
// the run still succeeds, a calculation that fails ends it with a non-zero status.
#include <gtest/gtest.h>

#include <string>

#include "example_runs.h"
#include "qsl/macros/slab_model.h"

namespace quelm::test {
namespace script_dispatch_test {

const std::string kSlab = std::string("exit_on_error = true\n"
                                      "new_model_force('slab', 'dispatchers')\n") +
                          qsl::test::slab_model() + "\ncalc_field_single()\n";

TEST(ScriptDispatch, ASlabThroughPostModelsTheDataExchangeAndRunModels) {
  ScratchDir dir;
  const std::string script =
      kSlab +
      "m.coord_x = 20 m.coord_y = 15\n"
      "post_models('induction', 'b')\n"
      "printf('Bx %.6e', b[1])\n"
      "printf('Hx %.6e', b[3])\n"
      "QLM_GetData_FET(1002)\n"
      "printf('Node values %d', #dat)\n"
      "printf('Passes %d', run_models('calc_field_s'))\n"
      "printf('Simulation %d', run_models('connect_models'))\n"
      "save_model('close')\n";
  const ExampleRun run = run_script(dir, "slab.qsl", script);
  EXPECT_EQ(run.result.status, 0) << run.log << run.result.err;
  EXPECT_NEAR(printed(run.log, "Bx "), qsl::test::kSlabBx, 1e-5) << run.log;
  EXPECT_NEAR(printed(run.log, "Hx "), qsl::test::kSlabIronHx, 1e-4 * qsl::test::kSlabIronHx)
      << run.log;
  EXPECT_EQ(printed(run.log, "Node values "), 80000.0) << run.log;
  EXPECT_GE(printed(run.log, "Passes "), 1.0) << run.log;
  EXPECT_EQ(printed(run.log, "Simulation "), -1.0) << run.log;
  EXPECT_NE(run.log.find("WARNING:"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("run_models(),  Name not found or not correct"),
            std::string::npos)
      << run.log;
}

TEST(ScriptDispatch, ACalculationThatFailedFailsTheBatchRun) {
  ScratchDir dir;
  // A current of 0 is refused by the multi-position calculation.
  const std::string script =
      kSlab +
      "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
      "m.skew_angle = 0 m.nu_skew_steps = 0 m.fc_radius1 = 30 m.fc_radius2 = 0 "
      "m.nu_force_pat = 0 m.current = 0 m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 "
      "m.max_current = 100 m.num_cur_steps = 1 m.nu_move_steps = 10 m.range_phi = 90 "
      "m.phi_start = 0 m.speed = 1000 m.fc_mult_move_type = 0 m.loss_funct = 0 m.loss_fact = 1 "
      "m.pocfilename = ''\n"
      "printf('Result %d', run_models('mult_cal_fast'))\n"
      "save_model('close')\n";
  const ExampleRun run = run_script(dir, "failing.qsl", script);
  EXPECT_EQ(printed(run.log, "Result "), -1.0) << run.log;
  EXPECT_NE(run.result.status, 0) << run.log;
  EXPECT_NE(run.result.err.find("calculation(s) of run_models failed"), std::string::npos)
      << run.result.err;
}

// The cogging calculation of a slab (a cartesian model: the linear speed and ranges) finds no
// move path in a batch run: the run fails with the reason (not with status 0), and so does the
// batch run.
TEST(ScriptDispatch, ACoggingRunWithoutAMovePathFailsTheBatchRun) {
  ScratchDir dir;
  const std::string script =
      kSlab +
      "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
      "m.skew_angle = 0 m.nu_skew_steps = 0 m.eval_force1 = 0 m.fc_radius1 = 0 "
      "m.nu_force_pat = 0 m.magn_temp = 20 m.speed_linear = 1 m.num_par_wdgs = 1 "
      "m.nu_move_steps = 10 m.range_x = 10 m.range_y = 0 m.fc_mult_move_type = 0 "
      "m.pocfilename = ''\n"
      "printf('Result %d', run_models('cogg_calc'))\n"
      "save_model('close')\n";
  const ExampleRun run = run_script(dir, "cogging.qsl", script);
  EXPECT_EQ(printed(run.log, "Result "), -1.0) << run.log;
  EXPECT_NE(run.result.status, 0) << run.log;
  EXPECT_EQ(run.log.find("cogg_calc is not available"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("WARNING: run_models(), Error in move or force path input"),
            std::string::npos)
      << run.log;
}

}  // namespace script_dispatch_test
}  // namespace quelm::test
