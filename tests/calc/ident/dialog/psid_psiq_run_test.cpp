// The Psid-Psiq identification of the motor menu once motion and force path stand: what it
// leaves for the result pages and sections whatever a run before left, also on a road that is refused before
// its no-load run (a rotating machine without force radius).
#include "calc/ident/dialog/psid_psiq_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/machine_data.h"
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

// Nor do the words and tables of a PM simulation before it reach its pages: the current shape
// is that of its windings, the magnet flux and the no-load tables wait for its no-load run, and
// a machine with a field source has no winding current of its own.
TEST(PsidPsiqRun, ThePageWordsOfAPmSimulationBeforeDoNotReachItsPages) {
  PmPageWords& pm = state().calc.results->pm;
  pm.cur_control = 77;
  pm.magnet_flux = 5e-4f;
  pm.wdg_current = 10.0f;
  state().calc.multi_pos->noload_pos_count = 50;
  state().calc.multi_wdg->shape.code = 2;
  PsidPsiqRunInput in;
  EXPECT_EQ(refused_run(in).end, PsidPsiqRunEnd::kFailed);
  EXPECT_EQ(pm.cur_control, 2);
  EXPECT_EQ(pm.magnet_flux, 0.0f);
  EXPECT_EQ(pm.wdg_current, 0.0f);
  EXPECT_EQ(state().calc.multi_pos->noload_pos_count, 0);
}

// What excites the rotor is what the dialogue's winding scan found, for the result sections
// and files of the identification: a field winding with the load excitation current of the
// model, or none, whatever a run before left.
TEST(PsidPsiqRun, TheRotorExcitationIsThatOfTheDialoguesWindingScan) {
  struct Case {
    const char* name;
    int exc_present;
    std::int32_t winding_flag;
    float current;
  };
  const Case cases[] = {
      {"field winding", 1, 1, 6.5f},
      {"magnets after a field-wound run", 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::RotorExcitation& exc = model::machine_data().rotor_exc;
    exc.winding_flag = 1 - c.winding_flag;
    exc.current = exc.current_copy = 3.0f;
    state().calc.multi_ctrl->load_ex_cur = 6.5f;
    PsidPsiqRunInput in;
    in.exc_present = c.exc_present;
    EXPECT_EQ(refused_run(in).end, PsidPsiqRunEnd::kFailed);
    EXPECT_EQ(exc.winding_flag, c.winding_flag);
    EXPECT_EQ(exc.current, c.current);
  }
}

// "Machine excitation:" names the excitation the dialogue's winding scan found with its
// current: a field winding's the load excitation current of the model, current-carrying
// regions their ampere-turns.
TEST(PsidPsiqRun, TheExcitationSectionNamesTheCurrentOfWhatExcitesTheRotor) {
  struct Case {
    const char* name;
    int exc_present, se_current;
    const char* line;
  };
  const Case cases[] = {
      {"field winding", 1, 0, "Excurrent in rotor winding [A]:\t        6.50"},
      {"current-carrying regions", 0, 1, "Current in Superelement   [AW]:\t      300.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quelm::test::ScratchDir dir;
    int unit = -1;
    io::file_open(dir.file("psi.txt"), io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    state().calc.multi_ctrl->load_ex_cur = 6.5f;
    PsidPsiqRunInput in;
    in.exc_present = c.exc_present;
    in.se_current = c.se_current;
    in.se_ampere_turns = c.se_current != 0 ? 300.0f : 0.0f;
    in.result_unit = unit;
    EXPECT_EQ(refused_run(in).end, PsidPsiqRunEnd::kFailed);
    io::file_close_keep(unit);
    const std::string text = quelm::test::read_file(dir.file("psi.txt"));
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace psid_psiq_run_test
}  // namespace quelm::calc
