// The mask values of the template Ld/Lq identification held to their limits.
#include "calc/ident/template/ld_lq_ident_altern.h"

#include <gtest/gtest.h>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {
namespace ld_lq_ident_altern_test {

TEST(LdLqAltValues, TypedValuesHeldToTheirLimits) {
  struct Case {
    const char* what;
    int field;
    // The stored value is what alt_value reads back, in the unit of the mask.
    float typed, stored;
  };
  // Counts are rounded to the nearest whole number, with the sign kept where negatives are
  // allowed: -11.6 gives -12. For the rho steps -1 is a value of its own, while 0 and -4 are
  // raised to 1.
  const Case cases[] = {
      {"rho steps above the most", kAltRotorSteps, 500.0f, 361.0f},
      {"rho steps -1 kept", kAltRotorSteps, -1.0f, -1.0f},
      {"rho steps 0", kAltRotorSteps, 0.0f, 1.0f},
      {"rho steps below -1", kAltRotorSteps, -4.0f, 1.0f},
      {"current steps negative", kAltCurrentSteps, -2.0f, 0.0f},
      {"current steps above the most", kAltCurrentSteps, 150.0f, 101.0f},
      {"current steps rounded", kAltCurrentSteps, 3.6f, 4.0f},
      {"beta steps above the most", kAltBetaSteps, 40.0f, 37.0f},
      {"pole pairs", kAltPolePairs, 0.0f, 1.0f},
      {"poles", kAltPoles, -3.0f, 1.0f},
      {"slots", kAltSlots, 23.7f, 24.0f},
      {"a known field winding", kAltFieldKey, 2.0f, 2.0f},
      {"an unknown field winding", kAltFieldKey, 7.0f, 0.0f},
      {"cogging order", kAltCogOrder, -11.6f, -12.0f},
      {"follow-up", kAltFollowUp, -0.7f, -1.0f},
      {"radius in mm", kAltRadius, 26.25f, 26.25f},
  };
  // The angles must differ here: with equal ones the beta steps would be held to 1 and the limit
  // of 37 not reached.
  state().calc.multi_ctrl->first_beta = -40.0f;
  state().calc.multi_ctrl->last_beta = 0.0f;
  LdLqAltValues v;
  // Only listed keys are accepted as field winding, so 2 stays and 7 becomes 0.
  v.sda.wdg_keys = {1, 2, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    alt_set_value(v, c.field, c.typed);
    EXPECT_FLOAT_EQ(alt_value(v, c.field), c.stored);
  }
  // The radius case typed 26.25 mm and the machine data hold metres: 26.25 / 1000 = 0.02625.
  EXPECT_FLOAT_EQ(state().base.machine->fc_radius, 0.02625f);
  alt_set_value(v, kAltCurrent, 10.0f);  // effective value on the mask
  // Kept as the peak value, 10 * sqrt(2) = 14.142135; reading it back divides again.
  EXPECT_FLOAT_EQ(v.sda.imax, 14.142135f);
  EXPECT_FLOAT_EQ(alt_value(v, kAltCurrent), 10.0f);
}

TEST(LdLqAltValues, OneBetaStepMakesTheLastAngleTheFirst) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  LdLqAltValues v;
  mc.first_beta = -40.0f;
  mc.last_beta = 0.0f;
  alt_set_value(v, kAltBetaSteps, 0.2f);
  EXPECT_EQ(mc.n_beta, 1);
  EXPECT_EQ(mc.last_beta, -40.0f);
  // Equal angles: one step whatever is typed.
  mc.first_beta = mc.last_beta = 10.0f;
  // 9 is within the limit of 37, so the single step comes from the equal angles.
  alt_set_value(v, kAltBetaSteps, 9.0f);
  EXPECT_EQ(mc.n_beta, 1);
}

}  // namespace ld_lq_ident_altern_test
}  // namespace quelm::calc
