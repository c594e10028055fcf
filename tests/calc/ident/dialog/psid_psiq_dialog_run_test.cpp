// The set-up of the identification dialogues of the motor menu on a model opened with its
// steel curve attached but not yet read: the curves are read for the runs, so the no-load run
// is not refused for them, and the runs iterate as the model's FE data say.
#include "calc/ident/dialog/psid_psiq_dialog_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/ident/dialog/ldlq_dialog_run.h"
#include "calc/solver/solver_control.h"
#include "model/db_test_helpers.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace psid_psiq_dialog_run_test {
namespace {

TEST(IdentDialogSetUp, CurvesAttachedButNotReadAreReadForTheRuns) {
  struct Case {
    const char* dialogue;
    std::function<void()> set_up;
  };
  const Case cases[] = {
      {"Psid-Psiq",
       [] {
         PsidPsiqDialogServices s;
         s.save_tmp = [] {};
         s.protocol = [](std::string_view) {};
         (void)psid_psiq_dialog_set_up(s);
       }},
      {"Ld-Lq",
       [] {
         LdlqDialogServices s;
         s.save_tmp = [] {};
         s.protocol = [](std::string_view) {};
         ldlq_dialog_set_up(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialogue);
    reset_state();
    quelm::test::ScratchDir dir;
    dir.enter();
    control().coord_system = kCoordPolar;
    const std::string path = dir.file("M330.MC");
    int key = 0;
    std::string message;
    ASSERT_EQ(model::test::attach_steel_curve(path, key, message), 0) << message;
    model::test::curve_region(key);  // the steel
    model::test::curve_region(0);    // the air
    // As the model file leaves it: the curve named, nothing read, the flag of a linear model.
    model::set_mc_loaded_flag(0);
    control().nonlin_flag = 0;
    state().calc.fe_contr->num_nonl_it = 40.0f;
    c.set_up();
    EXPECT_EQ(model::mc_loaded_flag(), 1);
    EXPECT_NE(control().nonlin_flag, 0);
    EXPECT_EQ(state().calc.solver->maxit, 40);
  }
}

}  // namespace
}  // namespace psid_psiq_dialog_run_test
}  // namespace quelm::calc
