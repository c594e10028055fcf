// The run of the field menu's multiple calculation dialogue: a waveform run without movement
// steps through time on the machine as one pole pair without skew, and the machine's skew and
// the loss form factors are the model's again after the run, on every road out of it.
#include "calc/multirun/multi_dialog_run.h"

#include <gtest/gtest.h>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/materials/mc_key_curves.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {
namespace multi_dialog_run_test {
namespace {

TEST(MultiDialogRun, AWaveformRunWithoutMovementKeepsTheMachinesSkew) {
  reset_state();
  MachineParam& mp = *state().base.machine;
  MultiCtrl& m = *state().calc.multi_ctrl;
  control().problem_type = kProblemThermal;  // the dialogue went through, nothing is solved
  mp.skew_angle = 5.0f;
  mp.nskew = 3;
  mp.num_pol_pair = 3;
  m.movement_flag = false;
  m.current_source = 2;
  auto& form = state().model.mc_key_curves->mck_fillf;
  form[1] = 1.2f;
  form[2] = 1.3f;
  MultiDialogRun run;
  run.waveform = true;
  multi_dialog_start(run);
  multi_dialog_run(run);
  EXPECT_FALSE(run.magnetostatic);
  EXPECT_EQ(m.move_action, 2);
  EXPECT_EQ(m.current_source, 3);
  EXPECT_EQ(mp.num_pol_pair, 1);
  EXPECT_EQ(mp.npols_gen, 2);
  EXPECT_FLOAT_EQ(mp.skew_angle, 5.0f);
  EXPECT_EQ(mp.nskew, 3);
  EXPECT_FLOAT_EQ(form[1], 1.2f);
  EXPECT_FLOAT_EQ(form[2], 1.3f);
}

}  // namespace
}  // namespace multi_dialog_run_test
}  // namespace quelm::calc
