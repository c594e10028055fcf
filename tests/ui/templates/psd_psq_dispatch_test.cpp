// The dispatcher row of the flux-linkage identification: "psd_psq_fast" and "psd_psq_f_cur"
// run the driver (no "not available" any more), whose refusal of a model that does not rotate
// comes back in the status and the message line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/transform/message_log.h"
#include "support/test_support.h"
#include "ui/templates/dispatch_table.h"

namespace quelm::ui {
namespace psd_psq_dispatch_test {
namespace {

TEST(PsdPsqDispatch, BothNamesRunTheFluxLinkageDriver) {
  quelm::test::ScratchDir dir;  // the driver opens its result file first
  dir.enter();
  for (const char* macro : {"psd_psq_fast", "psd_psq_f_cur"}) {
    SCOPED_TRACE(macro);
    reset_state();
    std::vector<std::string> said;
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    control().coord_system = kCoordCartesian;
    control().batch_mode = 1;
    const FixedText<15> name(macro);
    const DispatchRow* row = find_dispatch_row(DispatchStep::Template, name, 11);
    ASSERT_NE(row, nullptr);
    int group = 11, entry = 7, ierr = 0;
    TplPar par{};
    par[1] = 2.0f;
    par[2] = 1.0f;
    TplGpar gpar{};
    TplIpar ipar{12, 0};
    MaskTexts texts;
    DispatchCall call{group, entry, par, gpar, ipar, ierr, texts, name};
    run_dispatch_row(*row, call);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(trimmed(call.msg80), "Not implemented for linear motors");
    bool not_available = false, refused = false;
    for (const std::string& s : said) {
      not_available = not_available || s.find("not available") != std::string::npos;
      refused = refused || s == "Not implemented for linear motors";
    }
    EXPECT_FALSE(not_available);
    EXPECT_TRUE(refused);
  }
}

}  // namespace
}  // namespace psd_psq_dispatch_test
}  // namespace quelm::ui
