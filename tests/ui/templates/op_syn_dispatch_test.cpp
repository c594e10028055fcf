// The front end's row "cal_i_beta": it runs the operating point (no longer "not available"),
// records the run in history slot 16 and hands back the routine's status and message.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/templates/cad_param_table.h"
#include "model/transform/message_log.h"
#include "support/test_support.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::ui {
namespace op_syn_dispatch_test {
namespace {

// One program state serves both cases: it is reset only here, before the loop. The second pass
// therefore meets history slot 16 as the first left it, and only the value check on the torque, 20
// and then 0, tells the two records apart.
TEST(OpSynDispatch, TheRowRunsTheOperatingPointAndRecordsIt) {
  reset_state();
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  quelm::test::ScratchDir dir;
  dir.enter();
  grf::view().graphics_on = 0;
  struct Case {
    float torque;
    int ierr;
  };
  for (const Case c : {Case{20.0f, 0}, Case{0.0f, 1}}) {
    SCOPED_TRACE(c.torque);
    // The log keeps writing to this one vector, so emptying it ties the messages checked below to
    // the current case.
    said.clear();
    int group = 11, entry = 14;
    // If the catalogue's rows move, the test stops here instead of running a different macro.
    ASSERT_TRUE(state().model.cad_params->name(group, entry) == "cal_i_beta");
    TplPar par{};
    const float v[] = {100.0f, 40.0f, 0.0f, 0.0f, 1e-5f, 1e-5f, c.torque, 0.0f,
                       0.0f,   1e-3f, 100.0f, 3000.0f, 2.0f, 1.0f, 0.0f};
    std::copy(std::begin(v), std::end(v), par.begin());
    TplGpar gpar{};
    TplIpar ipar{};
    MaskTexts texts;
    // Neither case expects -1, so a dispatcher that never sets the status fails the check.
    int ierr = -1;
    makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
    EXPECT_EQ(ierr, c.ierr);
    // ipar starts as zeros, so the 1 must come from the run, also when no solution is found.
    EXPECT_EQ(ipar[0], 1);
    const auto& slot = state().model.cad_history->slot(16);
    EXPECT_TRUE(slot.name == "cal_i_beta");
    EXPECT_EQ(slot.group, 11);
    EXPECT_EQ(slot.entry, 14);
    EXPECT_FLOAT_EQ(slot.values[6], c.torque);
    for (const std::string& s : said) EXPECT_EQ(s.find("not available"), std::string::npos) << s;
    if (c.ierr != 0) {
      EXPECT_NE(std::find(said.begin(), said.end(), "No solution for the operating conditions"),
                said.end());
    }
  }
}

}  // namespace
}  // namespace op_syn_dispatch_test
}  // namespace quelm::ui
