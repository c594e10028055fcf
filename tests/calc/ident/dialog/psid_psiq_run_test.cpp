// The Psid-Psiq identification of the motor menu once motion and force path stand: what it
// leaves for the result pages whatever a run before left, also on a road that is refused before
// its no-load run (a rotating machine without force radius).
#include "calc/ident/dialog/psid_psiq_run.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/multi_ctrl.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace psid_psiq_run_test {
namespace {

// A rotating machine without force radius, no windings: the run stops before its no-load run.
PsidPsiqRunResult refused_run(const PsidPsiqRunInput& in) {
  state().base.machine->fc_radius = 0.0f;
  state().calc.multi_ctrl->nmove = 100;
  PsidPsiqRunServices services;
  services.save_model = [] {};
  services.field_options = [] {};
  std::int32_t timer = 0;
  // The masks of the run go to a terminal of the test; a run without a console waits for no key.
  const auto terminal = quelm::test::install_fake_terminal();
  const int mode = msk::msk_get_mode();
  msk::msk_set_mode(msk::kRunBatch);
  const PsidPsiqRunResult result = psid_psiq_run(in, services, timer);
  msk::msk_set_mode(mode);
  return result;
}

// The pages of the identification are a PM machine's, not those of a commutator run before it
// (the commutated voltage, no power table).
TEST(PsidPsiqRun, ThePagesAreThoseOfTheIdentification) {
  PmPageWords& pm = state().calc.results->pm;
  set_commutator_pages(pm, true);
  PsidPsiqRunInput in;
  EXPECT_EQ(refused_run(in).end, PsidPsiqRunEnd::kFailed);
  EXPECT_EQ(pm.comm_run, 0);
  EXPECT_EQ(pm.comm_machine, 0);
}

}  // namespace
}  // namespace psid_psiq_run_test
}  // namespace quelm::calc
